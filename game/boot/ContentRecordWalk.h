#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentChecker.h"
#include "engine/assets/SettingsAsset.h"

namespace game {

// Calls visit(file, record) for every settings file the file pass read cleanly, in file order.
template <typename Visit>
void ForEachRecord(const engine::ContentRuleInput& content, Visit visit) {
    for (const std::string& file : content.files) {
        if (!file.ends_with(".asset")) {
            continue;
        }
        // Problems were the file pass's to report; a file that has some now is skipped.
        std::vector<std::string> ignored;
        const std::unique_ptr<engine::Asset> asset = engine::AssetDatabase::Instance().ReadAsset(
            file, engine::RecordAsset::StaticType(), engine::ReadMode::Strict, &ignored);
        if (const auto* record = dynamic_cast<const engine::RecordAsset*>(asset.get())) {
            visit(file, *record);
        }
    }
}

// The record's data when it holds a T, else null.
template <typename T>
const T* DataOf(const engine::RecordAsset& record) {
    const auto* settings = dynamic_cast<const engine::SettingsAsset<T>*>(&record);
    return settings != nullptr ? &settings->Data() : nullptr;
}

}  // namespace game
