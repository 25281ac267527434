#include "model/RoutePlanner.h"

#include "framework/Exceptions.h"
#include "model/baselib/OrvWinApp.h"

namespace {
class CUnavailableRoutePlanner final : public IRoutePlanner {
public:
    bool Connect() override {
        Refuse();
        return false;
    }
    void Disconnect() override {}
    double RouteLength(const CNode&, const CNode&) override { Refuse(); }
    std::vector<int> OrderTour(const std::vector<const CNode*>&) override { Refuse(); }
    std::optional<SGeocodeResult> Geocode(const SAddress&) override { Refuse(); }

private:
    [[noreturn]] static void Refuse() {
        if (COrvWinApp* app = AfxGetOrvApp())
            app->DisplayErrorMessage(kRoutePlannerUnavailableMessage);
        throw CUserException();
    }
};
} // namespace

IRoutePlanner& GetUnavailableRoutePlanner() {
    static CUnavailableRoutePlanner planner;
    return planner;
}
