#pragma once
// VorloDataTest: a scene component that exercises the save store when it first runs: one savable of
// each kind under fixed keys ("int", "float", "bool", "string", "object"), each set to a fixed value,
// with a line in the information log after each step. It checks nothing; the log and the save file
// are the outcome. No scene of the game needs it.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/Vorlo/Data/JsonValue.h"

namespace Vorlo::Data::Test {

class VorloDataTest : public engine::Component {
public:
    // The record of the object test; saved as {"I":1,"B":true,"F":-1.0,"S":"s"}.
    struct Test {
        int I = 0;
        bool B = false;
        float F = 0.0f;
        std::string S;
        friend bool operator==(const Test&, const Test&) = default;
    };

protected:
    void Start() override;

private:
    void TestInt();
    void TestFloat();
    void TestBool();
    void TestString();
    void TestObject();
};

void to_json(Json& j, const VorloDataTest::Test& t);
void from_json(const Json& j, VorloDataTest::Test& t);

}  // namespace Vorlo::Data::Test
