// The service tour: the route planner orders all facilities into a round trip over the
// road network, which becomes the current tour.
#include "framework/Exceptions.h"
#include "model/RoutePlanner.h"
#include "model/RovanDoc.h"
#include "model/baselib/OrvWinApp.h"
#include "runs/CommandTable.h"

#include <vector>

void CRovanDoc::OnMapPointTour() {
    if (!Host().AskYesNo("Determining the optimal tour using the route service may require long "
                         "computation times, especially for large projects! \r\nDo you wish to continue?"))
        return;
    RunCommand(
        *this, CommandId::kMapPointTour,
        [this](CRunContext& context) {
            std::vector<SRoutePoint> stops;
            stops.reserve(facilities.size());
            for (const CNode* node : facilities)
                stops.push_back(RoutePointOf(*node));
            STripResult trip;
            try {
                // The trip is one request with its own timeout; Abort is not offered.
                trip = GetRoutePlanner().OrderTrip(stops, RoutePreferencesOf(*this), [] { return true; });
            } catch (const CRoutePlannerError& error) {
                context.host.DisplayErrorMessage(error.what());
                throw CUserException();
            } catch (const CRoutePlannerCancelled&) {
                throw CUserException();
            }
            if (trip.order.size() != facilities.size()) {
                context.host.DisplayErrorMessage("The route service's trip does not visit every facility once.");
                throw CUserException();
            }
            CTour* tour = AddNewTour();
            for (int index : trip.order) {
                tour->Append(facilities[static_cast<size_t>(index)], true);
                ++currentRun.tourFacilityCount;
            }
            tour->Close();
            // The service's length of the whole round trip, closing leg included.
            currentRun.distance = MetresToWorldUnits(trip.metres, GetWorldRadius());
            return SRunResult{.deltaObjective = 0, .lowerBound = 0, .iterations = 1, .count = 0, .parameter = 0};
        },
        {.announce = false, .beforeName = [this] { DeleteAllTours(); }});
}
