#include "model/RoutePlanner.h"

#include "framework/Exceptions.h"
#include "model/baselib/OrvDocument.h"
#include "model/baselib/OrvWinApp.h"

namespace {
class CUnavailableRoutePlanner final : public IRoutePlanner {
public:
    explicit CUnavailableRoutePlanner(const COrvDocument& document) : document(document) {}
    bool Connect() override {
        Refuse();
        return false;
    }
    void Disconnect() override {}
    double RouteLength(const CNode&, const CNode&) override { Refuse(); }
    std::vector<int> OrderTour(const std::vector<const CNode*>&) override { Refuse(); }
    std::optional<SGeocodeResult> Geocode(const SAddress&) override { Refuse(); }

private:
    [[noreturn]] void Refuse() const {
        document.Host().DisplayErrorMessage(kRoutePlannerUnavailableMessage);
        throw CUserException();
    }

    const COrvDocument& document;
};
} // namespace

std::unique_ptr<IRoutePlanner> MakeUnavailableRoutePlanner(const COrvDocument& document) {
    return std::make_unique<CUnavailableRoutePlanner>(document);
}
