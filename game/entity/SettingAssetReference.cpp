#include "game/entity/SettingAssetReference.h"

#include <exception>
#include <typeindex>

#include "engine/assets/AssetDatabase.h"
#include "game/kernel/GameLogicException.h"
#include "game/kernel/TypeName.h"

namespace game::setting_reference_detail {

std::string RecordName(const std::type_info& type) {
    if (const engine::RecordType* record =
            engine::RecordRegistry::Instance().Find(std::type_index(type))) {
        return record->Name();
    }
    return TypeFullName(type);
}

engine::RecordAsset& Acquire(const std::string& path, const std::type_info& wanted,
                             const std::string& ownerName) {
    if (path.empty()) {
        throw GameLogicException("实体 " + ownerName + " 没有配置 " + RecordName(wanted) + " 设置");
    }
    try {
        return *engine::AssetDatabase::Instance().LoadAssetNow<engine::RecordAsset>(path);
    } catch (const std::exception& e) {
        throw GameLogicException("实体 " + ownerName + " 无法载入设置 " + path + ": " + e.what());
    }
}

void Release(engine::RecordAsset& asset) {
    engine::AssetDatabase::Instance().UnloadAsset(&asset);
}

void ThrowWrongType(engine::RecordAsset& asset, const std::type_info& wanted,
                    const std::string& ownerName) {
    const std::string message = "实体 " + ownerName + " 的设置 " + asset.Path() + " 是 " +
                                asset.Record().Name() + ",不是 " + RecordName(wanted);
    Release(asset);
    throw GameLogicException(message);
}

}  // namespace game::setting_reference_detail
