/*
 * Maps a service to the text that names it in analytics lines; values outside the enum give
 * "unknown".
 */
#include "game/report/IReportClient.h"

namespace game {

std::string_view ReportServiceName(ReportService service) {
    switch (service) {
        case ReportService::Attribution:
            return "attribution";
        case ReportService::Social:
            return "social";
    }
    return "unknown";
}

}  // namespace game
