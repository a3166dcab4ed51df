#include "game/Vorlo/Data/VorloDataManager.h"

#include "game/Vorlo/Data/FileDataSource.h"

namespace Vorlo::Data {

void VorloDataManager::Awake() {
    Init();
}

void VorloDataManager::Init() {
    if (!_source) _source = std::make_unique<FileDataSource>(SaveFileName);
    std::string text = _source->Read();
    _lastWritten = text;
    _lastWrittenKnown = true;
    if (text.empty()) {
        _data = Json::object();
        return;
    }
    Json parsed = Json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        _data = std::move(parsed);
        return;
    }
    // A damaged save must not be overwritten unseen: move it out of the way before anything is
    // written, and start afresh.
    const std::string fault = parsed.is_discarded() ? "it is not valid JSON" : "it is not a JSON object";
    const std::string kept = _source->KeepAside();
    engine::Log::Error("The save file \"" + _source->Describe() + "\" is damaged (" + fault + ")" +
                       (kept.empty()
                            ? std::string("; starting with an empty save")
                            : "; it was kept as \"" + kept + "\" and the game starts with an empty save"));
    _data = Json::object();
    _lastWrittenKnown = false;
}

void VorloDataManager::UseSource(std::unique_ptr<IDataSource> source) {
    _source = std::move(source);
    _data.reset();
    Init();
}

std::string VorloDataManager::SavePath() {
    if (!_source) _source = std::make_unique<FileDataSource>(SaveFileName);
    return _source->Describe();
}

std::string VorloDataManager::GetRawData() {
    EnsureInit();
    return DumpIndented(*_data);
}

void VorloDataManager::DeleteSave() {
    EnsureInit();
    _source->Clear();
    _data = Json::object();
    _lastWritten.clear();
    _lastWrittenKnown = true;
}

void VorloDataManager::Save() {
    std::string text = DumpIndented(*_data);
    // Rewriting the same text changes nothing on disk; skipping it keeps start-up (every savable
    // writes its loaded value back) from rewriting an unchanged file once per value.
    if (_lastWrittenKnown && text == _lastWritten) return;
    if (_source->Write(text)) {
        _lastWritten = std::move(text);
        _lastWrittenKnown = true;
    } else {
        _lastWrittenKnown = false;
    }
}

void VorloDataManager::SetJson(const std::string& key, Json value) {
    EnsureInit();
    (*_data)[key] = std::move(value);
    Save();
}

const Json* VorloDataManager::Find(const std::string& key) {
    EnsureInit();
    auto it = _data->find(key);
    return it == _data->end() ? nullptr : &it.value();
}

bool VorloDataManager::HasKey(const std::string& key) {
    return Find(key) != nullptr;
}

void VorloDataManager::ReportWrongKind(const std::string& key, const Json& stored, const std::string& fault,
                                       const std::string& defaultText) {
    engine::Log::Error("The save file \"" + _source->Describe() + "\": the key \"" + key + "\" holds " +
                       Describe(stored) + ", which is not usable (" + fault + "); using the default " +
                       defaultText + ".");
}

void VorloDataManager::SetInt(const std::string& key, int value) {
    SetJson(key, Json(value));
}
int VorloDataManager::GetInt(const std::string& key, int defaultValue) {
    return Read<int>(key, defaultValue, true);
}

void VorloDataManager::SetFloat(const std::string& key, float value) {
    SetJson(key, JsonFloat(value));
}
float VorloDataManager::GetFloat(const std::string& key, float defaultValue) {
    return Read<float>(key, defaultValue, true);
}

void VorloDataManager::SetString(const std::string& key, const std::string& value) {
    SetJson(key, Json(value));
}
std::string VorloDataManager::GetString(const std::string& key, const std::string& defaultValue) {
    return Read<std::string>(key, defaultValue, false);
}

void VorloDataManager::SetBool(const std::string& key, bool value) {
    SetJson(key, Json(value));
}
bool VorloDataManager::GetBool(const std::string& key, bool defaultValue) {
    return Read<bool>(key, defaultValue, true);
}

}  // namespace Vorlo::Data
