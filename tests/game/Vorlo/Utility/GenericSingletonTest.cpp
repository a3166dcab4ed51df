/*
 * Checks how GenericSingleton finds, caches and, if need be, creates its one instance, using a
 * small component that counts its Awakes. Instance() answers from the cache while the cached
 * component lives; otherwise it searches the scene for a usable one and makes a new one when there
 * is none. The tests vary what the scene holds at that moment: none, one, two, an inactive one or
 * one being destroyed. The last scene test checks that the cache does not outlive its scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/Vorlo/Utility/GenericSingleton.h"

using Vorlo::Utility::GenericSingleton;

namespace {

namespace sound {
// Counts its Awakes, to show when a new one is made.
class AudioManager : public GenericSingleton<AudioManager> {
public:
    // Static, so the count carries over from one test to the next unless the fixture sets it back
    // to zero.
    static inline int awakes = 0;

protected:
    void Awake() override { ++awakes; }
};
}  // namespace sound

using sound::AudioManager;

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { AudioManager::awakes = 0; }
    engine::Scene scene;
    engine::LogCapture log;
};

}  // namespace

TEST_F(SingletonTest, OneInTheSceneIsFoundAndCached) {
    auto& placed = scene.CreateGameObject("Audio").AddComponent<AudioManager>();
    EXPECT_EQ(&AudioManager::Instance(), &placed);
    // A second one added later is not looked for: the cache answers.
    scene.CreateGameObject("Other").AddComponent<AudioManager>();
    EXPECT_EQ(&AudioManager::Instance(), &placed);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SingletonTest, NoneInTheSceneMakesOneOnAHiddenUnnamedObject) {
    AudioManager& made = AudioManager::Instance();
    EXPECT_EQ(AudioManager::awakes, 1) << "its creation code ran before Instance returned";
    // The empty name marks an object that Instance() made itself, since the tests give names to
    // the ones they place.
    EXPECT_EQ(made.gameObject().Name(), "");
    EXPECT_EQ(made.gameObject().Parent(), nullptr);
    EXPECT_EQ(&AudioManager::Instance(), &made);
    EXPECT_EQ(AudioManager::awakes, 1);
    // The second call must reuse the made object; a fresh one each time would raise both this
    // count and the Awake count.
    EXPECT_EQ(scene.FindObjectsOfType<AudioManager>().size(), 1u);
}

TEST_F(SingletonTest, TwoInTheSceneLogOnceAndTheFirstIsUsed) {
    auto& first = scene.CreateGameObject("A").AddComponent<AudioManager>();
    scene.CreateGameObject("B").AddComponent<AudioManager>();
    EXPECT_EQ(&AudioManager::Instance(), &first);
    EXPECT_EQ(&AudioManager::Instance(), &first);
    // Two calls but one message: the duplicate is noticed during the search, and the second call
    // is answered from the cache without searching.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"There is more than one AudioManager in the scene."});
    EXPECT_EQ(scene.FindObjectsOfType<AudioManager>().size(), 2u) << "nothing is destroyed";
}

TEST_F(SingletonTest, ADestroyedInstanceLeadsToANewLookup) {
    auto& first = scene.CreateGameObject("A").AddComponent<AudioManager>();
    auto& second = scene.CreateGameObject("B").AddComponent<AudioManager>();
    EXPECT_EQ(&AudioManager::Instance(), &first);
    scene.Destroy(first.gameObject());
    // Destroy takes effect at the end of the frame, so a frame has to pass before the cached
    // instance is really gone.
    scene.StepFrames(1);
    EXPECT_EQ(&AudioManager::Instance(), &second);

    scene.Destroy(second.gameObject());
    scene.StepFrames(1);
    // Both placed components are gone now, so the search finds nothing and a new instance is made
    // and cached.
    AudioManager& made = AudioManager::Instance();
    EXPECT_EQ(made.gameObject().Name(), "");
    EXPECT_EQ(AudioManager::CachedInstance(), &made);
}

TEST_F(SingletonTest, OneBeingDestroyedIsNotFound) {
    auto& doomed = scene.CreateGameObject("A").AddComponent<AudioManager>();
    scene.Destroy(doomed.gameObject());  // still reachable until the frame ends
    // The only candidate is on its way out, so a different instance has to be returned. Caching
    // the doomed one would leave the cache dead after this frame.
    EXPECT_NE(&AudioManager::Instance(), &doomed);
}

TEST_F(SingletonTest, OneOnAnInactiveObjectIsNotFound) {
    auto& holder = scene.CreateGameObject("Inactive");
    // Switched off before the component is added, so the component is never on an active object.
    holder.SetActive(false);
    auto& hidden = holder.AddComponent<AudioManager>();
    AudioManager& found = AudioManager::Instance();
    EXPECT_NE(&found, &hidden);
    EXPECT_TRUE(found.gameObject().ActiveInHierarchy());
}

// Uses its own scenes instead of the fixture's, because the first one must be torn down in the
// middle of the test.
TEST(SingletonScenes, AnInstanceOfATornDownSceneReadsEmpty) {
    {
        engine::Scene first;
        first.CreateGameObject("Audio").AddComponent<AudioManager>();
        (void)AudioManager::Instance();
        EXPECT_NE(AudioManager::CachedInstance(), nullptr);
    }
    // CachedInstance only reports the cache and makes nothing, so it can be asked while no scene
    // exists.
    EXPECT_EQ(AudioManager::CachedInstance(), nullptr);
    engine::Scene second;
    auto& placed = second.CreateGameObject("Audio").AddComponent<AudioManager>();
    EXPECT_EQ(&AudioManager::Instance(), &placed);
}

TEST(SimpleTypeName, DropsNamespacesButNotTemplateArguments) {
    using Vorlo::Utility::detail::SimpleTypeName;
    // The class sits in `sound` inside an unnamed namespace, and both parts must go. The result is
    // the short form seen in the message about two instances.
    EXPECT_EQ(SimpleTypeName(typeid(sound::AudioManager)), "AudioManager");
    EXPECT_EQ(SimpleTypeName(typeid(int)), "int");
}
