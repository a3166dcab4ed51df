#pragma once
// VorloDataManager: the game's one key-value save store. The whole save is one JSON object in memory;
// typed getters answer with a default for a missing key, and every setter rewrites the save file with
// the whole document at once (see FileDataSource for how a write stays whole). One per scene, reached
// as VorloDataManager::Instance(); it loads the file when it is created.
//
// The file: one indented JSON object, keys in the order they were first added (a key written again
// keeps its place), lines ending in '\n'. Savable values are stored through SetObject as JSON strings
// holding their compact JSON ("money": "250", "name": "\"abc\""); SetInt/SetFloat/SetBool/SetString
// store plain JSON values ("race_2_unlocked": true).
//
// Outside input is checked here. A save that cannot be used (empty, unreadable, not a regular file,
// over 1 MiB, nested over 64 deep, not a JSON object) is damage: it is kept aside under a name that
// says so and the store starts from the last good copy (the back end's, written after every write
// that succeeded), or empty when there is none. A value of the wrong kind under a key gives the
// getter's default. Both are logged as errors naming the file, the key and the fault.
//
// The player hears in plain words, once, through Notice(): when progress was restored from the last
// good copy or lost, when a write failed, and when another copy of the game holds the save (this one
// then writes nothing).

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/reactive/ReactiveProperty.h"
#include "game/Vorlo/Data/IDataSource.h"
#include "game/Vorlo/Data/JsonValue.h"
#include "game/Vorlo/Utility/GenericSingleton.h"

namespace Vorlo::Data {

class VorloDataManager : public Vorlo::Utility::GenericSingleton<VorloDataManager> {
public:
    // The file name placed beside the persistent data directory. Set by the scene before the store
    // is created; later changes take effect at the next initialisation (DeleteSave does not re-read).
    std::string SaveFileName = kDefaultSaveFileName;
    static constexpr const char* kDefaultSaveFileName = "VorloDB.json";

    // The document as indented JSON text, exactly as it is written to the file.
    std::string GetRawData();
    // Deletes the file and empties the document. Writes nothing: the next setter writes a new file
    // holding only what was set since. Savables that exist keep their values.
    void DeleteSave();

    void SetInt(const std::string& key, int value);
    int GetInt(const std::string& key, int defaultValue);
    void SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float defaultValue);
    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& defaultValue);
    void SetBool(const std::string& key, bool value);
    bool GetBool(const std::string& key, bool defaultValue);

    // Stores the value's compact JSON text as a JSON string.
    template <class T>
    void SetObject(const std::string& key, const T& value) {
        SetJson(key, Json(DumpCompact(ToJson(value))));
    }
    // Parses the text stored under `key` as JSON of T; the default when the key is absent or holds
    // something that is not a T (logged).
    template <class T>
    T GetObject(const std::string& key, T defaultValue);

    // Where the save lives (the back end's description: the file's full path).
    std::string SavePath();
    // Replaces the back end (tests). The document is re-read from it.
    void UseSource(std::unique_ptr<IDataSource> source);

    // Does the document hold the key? (No initialisation side effects beyond loading the file.)
    bool HasKey(const std::string& key);

    // What the player should be told about the save, "" when nothing: the messages not yet dismissed,
    // in the order they came. The notice view shows it and calls DismissNotice.
    engine::ReadOnlyReactiveProperty<std::string> Notice() {
        return engine::ReadOnlyReactiveProperty(_notice);
    }
    void DismissNotice() { _notice.SetValue(""); }
    // False when another copy of the game holds the save: this store then writes nothing.
    bool Writable() const { return _writable; }

    // The player's words for each case.
    static constexpr const char* kRestoredNotice =
        "Your save was damaged, so your progress was restored from the last good copy.";
    static constexpr const char* kLostNotice =
        "Your save was damaged and could not be restored, so a new game has started. The damaged file was "
        "kept.";
    static constexpr const char* kNotSavedNotice =
        "Your progress could not be saved. Check that the device has free space.";
    static constexpr const char* kAlreadyOpenNotice =
        "Undercut is already open in another window. Progress made here will not be saved.";

protected:
    void Awake() override;

private:
    void Init();
    void EnsureInit() {
        if (!_data) Init();
    }
    void Save();
    void SetJson(const std::string& key, Json value);
    // The stored value under `key`, or null when absent.
    const Json* Find(const std::string& key);
    template <class T>
    T Read(const std::string& key, T defaultValue, bool storedAsText);
    void ReportWrongKind(const std::string& key, const Json& stored, const std::string& fault,
                         const std::string& defaultText);
    // Appends a message for the player (once per kind in a run).
    void Tell(const char* message);

    std::unique_ptr<IDataSource> _source;
    std::optional<Json> _data;
    std::string _lastWritten;  // the text the back end holds, to skip rewriting an identical file
    bool _lastWrittenKnown = false;
    bool _writable = true;
    bool _toldNotSaved = false;
    engine::ReactiveProperty<std::string> _notice{std::string()};
};

template <class T>
T VorloDataManager::Read(const std::string& key, T defaultValue, bool storedAsText) {
    const Json* stored = Find(key);
    if (!stored) return defaultValue;
    std::string fault;
    T out = defaultValue;
    // A savable's value is JSON text inside a JSON string; a value written by hand without the
    // string around it reads as well.
    if (storedAsText && stored->is_string()) {
        std::string why;
        std::optional<Json> inner = ParseLimited(stored->get_ref<const std::string&>(), why);
        if (!inner) {
            fault = "the text is not usable JSON: " + why;
        } else if (FromJson(*inner, out, fault)) {
            return out;
        }
    } else if (FromJson(*stored, out, fault)) {
        return out;
    }
    ReportWrongKind(key, *stored, fault, Describe(ToJson(defaultValue)));
    return defaultValue;
}

template <class T>
T VorloDataManager::GetObject(const std::string& key, T defaultValue) {
    EnsureInit();
    return Read<T>(key, std::move(defaultValue), true);
}

}  // namespace Vorlo::Data
