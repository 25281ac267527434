// Keys of the parameter file and the base library's texts used by the text data readers,
// the writers and the project report.
#pragma once

#include <cstdint>

// The largest magnitude of a world coordinate that the data files and the decoder accept.
inline constexpr int32_t kMaxWorldCoordinate = 1073741823;

// Parameter items handed to DecodeAttribute.
enum EParameterItem : unsigned long {
    kItemNumberOfPoints = 0, // the document's own
    kItemPointsFileName = 1, // the document's own
    kItemDataVersion = 1,
    kItemProjectName = 2,
    kItemOutputLogFile = 3,
    kItemReportLevel = 4,
    kItemTimeLimit = 5,
    kItemMaxIterations = 6,
    kItemSeed = 7,
    kItemTolerance = 8,
    kItemMapFile = 9,
    kItemMapProjection = 10,
    kItemDistanceNorm = 11,
    kItemMinimumX = 12,
    kItemMaximumX = 13,
    kItemMinimumY = 14,
    kItemMaximumY = 15,
    kItemWestLimit = 16,
    kItemEastLimit = 17,
    kItemSouthLimit = 18,
    kItemNorthLimit = 19,
    kItemWorldRadius = 20,
    kItemWorldWidth = 21,
    kItemWorldHeight = 22,
    kItemDistanceFactor = 29,
    kItemDistanceFileName = 30,
};

namespace ParameterKey {
// The base library's keys.
inline constexpr const char* kDataVersion = "[data_version]";
inline constexpr const char* kProjectName = "[project_name]";
inline constexpr const char* kMapProjection = "[map_projection]";
inline constexpr const char* kMinimumX = "[minimum_x]";
inline constexpr const char* kMaximumX = "[maximum_x]";
inline constexpr const char* kMinimumY = "[minimum_y]";
inline constexpr const char* kMaximumY = "[maximum_y]";
inline constexpr const char* kWestLimit = "[west_limit]";
inline constexpr const char* kEastLimit = "[east_limit]";
inline constexpr const char* kSouthLimit = "[south_limit]";
inline constexpr const char* kNorthLimit = "[north_limit]";
inline constexpr const char* kWorldRadius = "[world_radius]";
inline constexpr const char* kOutputLogFile = "[output_log_file]";
inline constexpr const char* kDistanceNorm = "[distance_norm]";
inline constexpr const char* kDistanceFactor = "[distance_factor]";
inline constexpr const char* kMapFile = "[map_file_name]";
inline constexpr const char* kReportLevel = "[report_level]";
inline constexpr const char* kTimeLimit = "[time_limit]";
inline constexpr const char* kTolerance = "[tolerance]";
inline constexpr const char* kMaxIterations = "[maximum_replications]";
inline constexpr const char* kSeed = "[random_seed]";
// The document's keys.
inline constexpr const char* kDistanceFileName = "[distance_file_name]";
inline constexpr const char* kNumberOfPoints = "[number_of_points]";
inline constexpr const char* kPointsFileName = "[points_file_name]";
inline constexpr const char* kNormName = "[norm_name]";
inline constexpr const char* kMaximumIterations = "[maximum_iterations]";
inline constexpr const char* kMinimumXCoord = "[minimum_xcoord]";
inline constexpr const char* kMaximumXCoord = "[maximum_xcoord]";
inline constexpr const char* kMinimumYCoord = "[minimum_ycoord]";
inline constexpr const char* kMaximumYCoord = "[maximum_ycoord]";
} // namespace ParameterKey

// The base library's messages of the parameter-file reader.
// Missing name: the item's description.
inline constexpr const char* kMissingNameFormat = "Invalid empty (null) %s";
// Item count: the count found, the count required, the line.
inline constexpr const char* kItemCountFormat =
    "Invalid number of data items %d different from required number %d in parameter line\n%s";
// Foreign key: the key, the line.
inline constexpr const char* kForeignKeyFormat =
    "Unknown key %s in parameter line\n%s\nIgnore this line and continue?";
inline constexpr const char* kParameterFileFailure =
    "The parameter file cannot be read; the data set is not imported.";
// An output log named outside the data set's folder: the name, the folder.
inline constexpr const char* kLogOutsideFolderFormat =
    "The output log file %s named by the data set lies outside the data set's folder %s; "
    "it is not used.";
// A data set's output log that cannot be used: the name, the reason.
inline constexpr const char* kDataSetLogRefusedFormat =
    "The output log file %s named by the data set is not used: %s.";
// The question before a data set's output log is used: the name.
inline constexpr const char* kDataSetLogQuestionFormat =
    "The data set names the output log file %s.\nWrite the output log to this file?";

// Export: the parameter file, the existing files beside it (one a line).
inline constexpr const char* kExportReplacesFormat =
    "Exporting to %s replaces these files:\n%sReplace them?";
// Export of distances that the norm does not give: the norm's name.
inline constexpr const char* kExportRecomputesFormat =
    "The distances of this project are not all those the %s norm computes (rounded or "
    "edited entries). A data set keeps only the norm, so the distances will read back as "
    "the norm computes them.\nExport anyway?";

// A projection name (any letter case) or number 0..2; -1 otherwise.
int DecodeMapProjection(const char* text);
// A norm name (any letter case, blanks optional) or number 0..4; -1 otherwise.
int DecodeDistanceNorm(const char* text);
