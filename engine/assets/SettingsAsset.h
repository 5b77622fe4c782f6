#pragma once

#include "engine/assets/NamedTypeRegistry.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Record.h"

namespace engine {

class RecordAsset;

// A record type that settings files may declare, by name.
class RecordType {
public:
    using ReadFunction = std::unique_ptr<RecordAsset> (*)(const RecordType& type, const Json& data,
                                                          ReadContext& ctx);

    RecordType(std::string name, std::type_index type, ReadFunction read)
        : name_(std::move(name)), type_(type), read_(read) {}

    const std::string& Name() const { return name_; }
    std::type_index TypeIndex() const { return type_; }
    std::unique_ptr<RecordAsset> Read(const Json& data, ReadContext& ctx) const {
        return read_(*this, data, ctx);
    }

private:
    std::string name_;
    std::type_index type_;
    ReadFunction read_;
};

// Settings record types by the names their files declare. The game registers its records
// before loading them (and the content checker does the same).
class RecordRegistry {
public:
    static RecordRegistry& Instance();

    // Registering the same type under the same name again is harmless; reusing a name or a
    // type for something else throws std::logic_error.
    template <DescribedRecord T>
    const RecordType& Register(std::string name);
    const RecordType& Add(RecordType type) { return types_.Add(std::move(type)); }

    const RecordType* Find(std::string_view name) const { return types_.Find(name); }
    const RecordType* Find(std::type_index type) const { return types_.Find(type); }
    std::vector<std::string> Names() const { return types_.Names(); }

private:
    RecordRegistry() = default;

    NamedTypeRegistry<RecordType> types_{"record"};
};

// A settings file: {"type": "<registered record name>", "data": {...fields}}. The file says
// which record it holds, so the content checker can read every one without being told; a
// missing "data" leaves every field at its default.
class RecordAsset : public Asset {
public:
    // Reads whatever registered record the file declares.
    static const AssetType& StaticType();

    const RecordType& Record() const { return *record_; }
    // The record as a settings file's "data".
    virtual Json WriteData() const = 0;

protected:
    explicit RecordAsset(const RecordType& record) : record_(&record) {}

    // The declared record type of a settings file, checking the file's outer shape; null
    // (with the problem reported) when there is none.
    static const RecordType* DeclaredType(const Json& document, ReadContext& ctx);
    // The "data" object (an empty one when missing).
    static const Json& DataOf(const Json& document);
    static std::unique_ptr<Asset> LoadAny(const AssetSource& source);

private:
    const RecordType* record_;
};

// A settings file holding one T, which must be registered.
template <typename T>
class SettingsAsset final : public RecordAsset {
public:
    // Only reads files that declare T's registered name.
    static const AssetType& StaticType() {
        static const AssetType type("settings record", {".asset"}, &LoadTyped);
        return type;
    }

    SettingsAsset(const RecordType& record, T data) : RecordAsset(record), data_(std::move(data)) {}

    const T& Data() const { return data_; }
    Json WriteData() const override { return WriteRecord(data_); }

    static std::unique_ptr<RecordAsset> ReadData(const RecordType& record, const Json& data,
                                                 ReadContext& ctx) {
        T value{};
        ReadRecord(data, value, ctx);
        return std::make_unique<SettingsAsset<T>>(record, std::move(value));
    }

private:
    static std::unique_ptr<Asset> LoadTyped(const AssetSource& source);

    T data_;
};

template <DescribedRecord T>
const RecordType& RecordRegistry::Register(std::string name) {
    return Add(
        RecordType(std::move(name), std::type_index(typeid(T)), &SettingsAsset<T>::ReadData));
}

template <typename T>
std::unique_ptr<Asset> SettingsAsset<T>::LoadTyped(const AssetSource& source) {
    ReadContext ctx(source.path, source.mode, source.problems);
    const RecordType* wanted = RecordRegistry::Instance().Find(std::type_index(typeid(T)));
    if (wanted == nullptr) {
        ctx.Problem("the record type asked for is not registered");
        return nullptr;
    }
    const Json document = ParseJson(source.Text(), source.path);
    const RecordType* declared = DeclaredType(document, ctx);
    if (declared == nullptr) {
        return nullptr;
    }
    if (declared != wanted) {
        auto scope = ctx.Key("type");
        ctx.Problem("holds a " + declared->Name() + " record, not a " + wanted->Name());
        return nullptr;
    }
    auto scope = ctx.Key("data");
    return wanted->Read(DataOf(document), ctx);
}

}  // namespace engine
