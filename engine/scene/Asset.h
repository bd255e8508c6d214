// Shared authored data that components point at by name: materials, sprites, audio clips, fonts,
// level layouts. An asset type derives from Asset, declares TB_ASSET(Class) in its body, describes
// its fields with a static DescribeFields(engine::Fields<Class>&) and registers with
// TB_REGISTER_ASSET(Class) in its .cpp, which includes engine/data/Codecs.h for the description.
// A scene owns its assets; a pointer field to an asset type is authored as the asset's name.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct FieldInfo; // one described field (engine/data/Fields.h)

struct AssetType {
    std::string name;
    std::unique_ptr<class Asset> (*create)() = nullptr;
    std::vector<FieldInfo> fields;
};

class Asset {
public:
    virtual ~Asset() = default;
    virtual const AssetType& assetType() const = 0;
    std::string name;
};

class AssetRegistry {
public:
    static void Register(AssetType* type);
    static const AssetType* Find(const std::string& name);
    static const std::vector<AssetType*>& All();
};

namespace detail {
struct AssetRegistrar {
    explicit AssetRegistrar(AssetType& type) { AssetRegistry::Register(&type); }
};
} // namespace detail

} // namespace engine

#define TB_ASSET(Class)                                                                                      \
public:                                                                                                      \
    static engine::AssetType& StaticAssetType();                                                             \
    const engine::AssetType& assetType() const override {                                                    \
        return StaticAssetType();                                                                            \
    }

#define TB_REGISTER_ASSET(Class)                                                                             \
    engine::AssetType& Class::StaticAssetType() {                                                            \
        static engine::AssetType type = [] {                                                                 \
            engine::AssetType t;                                                                             \
            t.name = #Class;                                                                                 \
            t.create = []() -> std::unique_ptr<engine::Asset> { return std::make_unique<Class>(); };         \
            engine::Fields<Class> f(t.fields);                                                               \
            Class::DescribeFields(f);                                                                        \
            return t;                                                                                        \
        }();                                                                                                 \
        return type;                                                                                         \
    }                                                                                                        \
    static engine::detail::AssetRegistrar tb_asset_registrar_##Class(Class::StaticAssetType());
