// Statistics rows for the tests of the table's text forms, appended as RecordRun numbers them.
#pragma once

#include "model/RovanDoc.h"

#include <memory>
#include <string>

inline CAlgoStat& AddStatisticsRecord(CRovanDoc& project, const std::string& name,
                                      double distance) {
    auto row = std::make_unique<CAlgoStat>();
    row->number = static_cast<int32_t>(project.algoStats.size() + 1);
    row->name = name;
    row->distance = distance;
    row->bestBound = 12.5;
    row->seed = 7;
    project.algoStats.push_back(std::move(row));
    return *project.algoStats.back();
}
