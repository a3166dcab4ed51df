#pragma once
// CardPager: pages a row of cards that is wider than the window it is seen through. As many whole
// cards as fit the window make a page; the previous and next buttons and a sideways swipe across the
// window turn the pages, the row sliding along under the finger. Cards off the page fade out and
// take no taps (the interface draws no clipping, so a card outside the window must not show).
//
// A swipe that starts on a card lets go of the card, so the card is not also pressed. The page is
// laid out again whenever the window's width changes (a turned phone, a resized window).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Garage::Race {

class CardPager : public engine::Component {
public:
    // How far a finger moves sideways before a press becomes a swipe, reference pixels.
    static constexpr float kSwipeStart = 40.0f;
    static constexpr float kPageSeconds = 0.35f;

    // --- Authored.
    // The window: the cards of a page lie within it.
    engine::Ptr<engine::ui::RectTransform> _viewport;
    // The row of cards, anchored to the window's left edge; it slides along by whole cards.
    engine::Ptr<engine::ui::RectTransform> _content;
    // The cards, in row order, each with a canvas group.
    std::vector<engine::Ptr<engine::ui::CanvasGroup>> _cards;
    // Distance from one card's left edge to the next one's, and the gap between two cards.
    float _pitch = 440.0f;
    float _gap = 40.0f;
    engine::Ptr<engine::ui::Button> _previous;
    engine::Ptr<engine::ui::Button> _next;
    // "2 / 3"; hidden with a single page.
    engine::Ptr<engine::ui::Text> _pageLabel;

    int Page() const { return _page; }
    int PageCount() const;
    int CardsPerPage() const { return _perPage; }
    // Turns to `page` (clamped), sliding the row there unless `instant`.
    void ShowPage(int page, bool instant = false);

protected:
    void Start() override;
    void Update() override;

private:
    void Layout();
    void ApplyPage(bool instant);
    float PageX(int page) const;
    void TrackSwipe();

    int _page = 0;
    int _perPage = 1;
    float _seenWidth = -1.0f;
    // The swipe under way: where it started (canvas space) and the row's place then.
    bool _pressInside = false;
    bool _swiping = false;
    engine::Vec2 _pressAt{0.0f};
    float _rowAtPress = 0.0f;
};

}  // namespace Garage::Race
