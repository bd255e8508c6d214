// AnalyticsSocial: the social-network service. On its first frame and whenever the application
// comes back from a pause it reports an application activation, initialising the service first
// (and reporting once the initialisation completes) when it is not initialised yet.
#pragma once

#include "engine/scene/Component.h"

namespace Korvel {

class AnalyticsSocial : public engine::Component {
    TB_COMPONENT(AnalyticsSocial)
    TB_SINGLETON(AnalyticsSocial)
public:
    static void DescribeFields(engine::Fields<AnalyticsSocial>&) {}

    void OnActivate() override;
    void OnFirstFrame() override { ReportActivation(); }

    bool IsServiceInitialized() const { return initialized_; }

private:
    void OnApplicationResumed() { ReportActivation(); }
    void ReportActivation();
    void InitializeService();
    void OnInitialized();

    bool initialized_ = false;
};

} // namespace Korvel
