// Demo: a timed sequence started on the first frame. It logs "<message> start", then every
// `interval` seconds of scaled time one line with the step, the scaled time and a die roll from the
// engine's generator, "<message> step 2 at 1 rolled 5", and "<message> done" after `steps` steps.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine::demo {

class DemoSequence : public Component {
    TB_COMPONENT(DemoSequence)
public:
    std::string message = "Sequence";
    int32_t steps = 3;
    float interval = 0.5f;
    int32_t stepsDone = 0;

    static void DescribeFields(Fields<DemoSequence>& f);

    void OnFirstFrame() override;

private:
    Sequence Run();
};

} // namespace engine::demo
