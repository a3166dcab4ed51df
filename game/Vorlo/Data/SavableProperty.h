#pragma once
// SavableProperty<T>: an observable value bound to one key of the save store. It loads the stored
// value when it is made (the default when the key is absent or unusable) and writes every value it
// takes back at once, the loaded one included, so a new key is in the file as soon as its savable
// exists. The save is the first subscriber: the file is rewritten before any other subscriber hears
// of a change.
//
// The store is reached as VorloDataManager::Instance() on every write, so a savable needs a running
// scene (the game's one scene holds the store; a store is made on the spot if it has none).
// Two savables of the same key do not share a value; the file holds whichever wrote last.

#include <string>
#include <utility>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subscription.h"
#include "game/Vorlo/Data/VorloDataManager.h"

namespace Vorlo::Data {

template <class T>
class SavableProperty {
public:
    SavableProperty(const std::string& key, T defaultValue)
        : _prop(VorloDataManager::Instance().GetObject<T>(key, std::move(defaultValue))) {
        // The save callback lives as long as the value; ending it with the value is all it needs.
        _prop.Subscribe([key](const T& v) { VorloDataManager::Instance().SetObject(key, v); }).Detach();
    }
    SavableProperty(const SavableProperty&) = delete;
    SavableProperty& operator=(const SavableProperty&) = delete;

    const T& Value() const { return _prop.Value(); }
    // Setting the value it already holds writes nothing and notifies nobody.
    void SetValue(const T& v) { _prop.SetValue(v); }

    // `fn` is called at once with the current value, then after every change (after the file was
    // written). The handle ends the subscription.
    [[nodiscard]] engine::Subscription Subscribe(std::function<void(const T&)> fn) {
        return _prop.Subscribe(std::move(fn));
    }

private:
    engine::ReactiveProperty<T> _prop;
};

class SavableInt : public SavableProperty<int> {
public:
    SavableInt(const std::string& key, int defaultValue) : SavableProperty(key, defaultValue) {}
};

class SavableFloat : public SavableProperty<float> {
public:
    SavableFloat(const std::string& key, float defaultValue) : SavableProperty(key, defaultValue) {}
};

class SavableBool : public SavableProperty<bool> {
public:
    SavableBool(const std::string& key, bool defaultValue) : SavableProperty(key, defaultValue) {}
};

class SavableString : public SavableProperty<std::string> {
public:
    SavableString(const std::string& key, std::string defaultValue)
        : SavableProperty(key, std::move(defaultValue)) {}
};

}  // namespace Vorlo::Data
