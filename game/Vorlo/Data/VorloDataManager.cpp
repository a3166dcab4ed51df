/*
 * Holds the save as one JSON document in memory and passes its full text to a data source after a
 * setter changes it. Init does the loading, run by Awake or by the first access through
 * EnsureInit, and falls back from the stored text to the last good copy and then to an empty
 * object. Setters go through SetJson to Save; getters go through Read to Find. Init also settles
 * whether this copy may write: Save and DeleteSave leave the back end alone when it may not, while
 * the document in memory still changes.
 */
#include "game/Vorlo/Data/VorloDataManager.h"

#include "game/Vorlo/Data/FileDataSource.h"

namespace Vorlo::Data {

void VorloDataManager::Awake() {
    Init();
}

void VorloDataManager::Init() {
    // A source that is already there is kept, which is how the one handed to UseSource survives
    // this call.
    if (!_source) _source = std::make_unique<FileDataSource>(SaveFileName);
    _writable = _source->MayWrite();
    if (!_writable) Tell(kAlreadyOpenNotice);
    const StoredText stored = _source->Load();
    std::string fault = stored.fault;
    if (stored.exists && fault.empty()) {
        if (std::optional<Json> parsed = ParseSaveDocument(stored.text, fault)) {
            _data = std::move(*parsed);
            // Remembering the loaded text lets Save recognise an unchanged document and skip the
            // write.
            _lastWritten = stored.text;
            _lastWrittenKnown = true;
            return;
        }
    }
    // Nothing usable is stored: a first start, or a save that was damaged or went missing.
    std::optional<Json> lastGood;
    if (std::optional<std::string> copy = _source->LoadLastGood()) {
        std::string copyFault;
        lastGood = ParseSaveDocument(*copy, copyFault);
    }
    // Neither a save nor a copy exists, so this is a first start: no error is logged and the
    // player is told nothing.
    if (!stored.exists && !lastGood) {
        _data = Json::object();
        _lastWritten.clear();
        _lastWrittenKnown = true;
        return;
    }
    // A damaged save must not be overwritten unseen: it goes out of the way before anything is
    // written (by the copy that owns the save; a second copy leaves it to that one).
    const std::string kept = stored.exists && _writable ? _source->KeepAside() : std::string();
    std::string message = stored.exists
                              ? "The save file \"" + _source->Describe() + "\" is damaged (" + fault + ")"
                              : "The save file \"" + _source->Describe() + "\" is missing";
    if (!kept.empty()) message += "; it was kept as \"" + kept + "\"";
    message +=
        lastGood ? "; the game starts from the last good copy" : "; the game starts with an empty save";
    engine::Log::Error(message);
    Tell(lastGood ? kRestoredNotice : kLostNotice);
    _data = lastGood ? std::move(*lastGood) : Json::object();
    // The document now differs from what the back end holds, so the next Save must write even if
    // its text happens to match _lastWritten.
    _lastWrittenKnown = false;
}

void VorloDataManager::Tell(const char* message) {
    std::string text = _notice.Value();
    // A message still waiting in the notice is not added twice; once dismissed, it can be added
    // again.
    if (text.find(message) != std::string::npos) return;
    if (!text.empty()) text += "\n";
    _notice.SetValue(text + message);
}

void VorloDataManager::UseSource(std::unique_ptr<IDataSource> source) {
    // A null source is allowed: Init then builds the default file source.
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
    if (_writable) _source->Clear();
    _data = Json::object();
    // The text of a JSON object is at least its two braces, so it never equals this empty string
    // and the next setter always writes.
    _lastWritten.clear();
    _lastWrittenKnown = true;
}

void VorloDataManager::Save() {
    if (!_writable) return;
    std::string text = DumpIndented(*_data);
    // Rewriting the same text changes nothing on disk; skipping it keeps start-up (every savable
    // writes its loaded value back) from rewriting an unchanged file once per value.
    if (_lastWrittenKnown && text == _lastWritten) return;
    if (_source->Write(text)) {
        _lastWritten = std::move(text);
        _lastWrittenKnown = true;
    } else {
        // After a failed write the stored text is unknown, so the next Save tries again even with
        // the same text. The notice is guarded by its own flag, because Tell alone would repeat it
        // after each dismissal.
        _lastWrittenKnown = false;
        if (!_toldNotSaved) Tell(kNotSavedNotice);
        _toldNotSaved = true;
    }
}

void VorloDataManager::SetJson(const std::string& key, Json value) {
    EnsureInit();
    (*_data)[key] = std::move(value);
    Save();
}

// The pointer leads into the live document, so use it before anything sets a key, deletes the save
// or swaps the source.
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
    // The true lets a number stored as text be read: "250" is parsed to 250, and a plain 250 is
    // read directly.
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
    // The false takes the stored string as it stands; parsing it as JSON would reject ordinary
    // words such as abc.
    return Read<std::string>(key, defaultValue, false);
}

void VorloDataManager::SetBool(const std::string& key, bool value) {
    SetJson(key, Json(value));
}
bool VorloDataManager::GetBool(const std::string& key, bool defaultValue) {
    return Read<bool>(key, defaultValue, true);
}

}  // namespace Vorlo::Data
