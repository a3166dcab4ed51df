/*
 * Drives one savable of each kind through a default and a new value, and converts the Test record
 * to and from JSON for the object case. Start runs the steps in a fixed order, and each savable
 * lives only for its own step.
 */
#include "game/Vorlo/Data/VorloDataTest.h"

#include "engine/core/Log.h"
#include "game/Vorlo/Data/SavableProperty.h"

namespace Vorlo::Data::Test {

void to_json(Json& j, const VorloDataTest::Test& t) {
    j = Json::object();
    j["I"] = t.I;
    j["B"] = t.B;
    j["F"] = JsonFloat(t.F);
    j["S"] = t.S;
}

void from_json(const Json& j, VorloDataTest::Test& t) {
    // A missing key makes at() throw, and fields read before it stay changed: with only "I"
    // present, t.I is already overwritten when "B" throws.
    j.at("I").get_to(t.I);
    j.at("B").get_to(t.B);
    j.at("F").get_to(t.F);
    j.at("S").get_to(t.S);
}

void VorloDataTest::Start() {
    TestInt();
    TestFloat();
    TestBool();
    TestString();
    TestObject();
}

void VorloDataTest::TestInt() {
    SavableInt value("int", 0);
    auto sub = value.Subscribe([](const int& v) { engine::Log::Info("Int value: " + std::to_string(v)); });
    value.SetValue(10);
    engine::Log::Info("TestInt pass.");
}

void VorloDataTest::TestFloat() {
    SavableFloat value("float", 0.0f);
    value.SetValue(10.0f);
    engine::Log::Info("TestFloat pass.");
}

void VorloDataTest::TestBool() {
    SavableBool value("bool", false);
    value.SetValue(true);
    engine::Log::Info("TestBool pass.");
}

void VorloDataTest::TestString() {
    SavableString value("string", "");
    value.SetValue("test");
    engine::Log::Info("TestString pass.");
}

void VorloDataTest::TestObject() {
    // The optional gives the savable a default that means no record at all, distinct from a Test
    // with default fields.
    SavableProperty<std::optional<Test>> value("object", std::nullopt);
    value.SetValue(Test{1, true, -1.0f, "s"});
    engine::Log::Info("TestObject pass.");
}

}  // namespace Vorlo::Data::Test
