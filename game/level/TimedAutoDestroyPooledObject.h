// TimedAutoDestroyPooledObject: on a pooled template, makes each active copy give itself back to
// the pool a fixed time after its latest activation; a copy given back early never releases itself
// later.
#pragma once

#include "engine/core/Sequence.h"
#include "engine/scene/Component.h"

namespace Korvel {

class TimedAutoDestroyPooledObject : public engine::Component {
    TB_COMPONENT(TimedAutoDestroyPooledObject)
public:
    float fDestroyAfterSecs = 3.0f;
    engine::SequenceHandle cr;

    static void DescribeFields(engine::Fields<TimedAutoDestroyPooledObject>& f);

    void OnActivate() override;
    void OnDeactivate() override;

    // (Re)starts the life-time timer.
    void StartTimer();

private:
    engine::Sequence ReleaseAfterLifetime();
};

} // namespace Korvel
