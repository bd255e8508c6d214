// Demo: counts the trigger and contact entries of its object and logs each one:
//   "<label> contact 2 with Ball"
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine::demo {

class DemoContactCounter : public Component {
    TB_COMPONENT(DemoContactCounter)
public:
    std::string label = "Counter";
    int32_t contacts = 0;

    static void DescribeFields(Fields<DemoContactCounter>& f);

    void OnTriggerEnter(Collider& other) override { Count(other); }
    void OnContactEnter(Collider& other) override { Count(other); }

private:
    void Count(Collider& other);
};

} // namespace engine::demo
