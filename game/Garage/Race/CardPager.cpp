/*
 * Splits a row of cards into pages by sliding the row and fading the cards outside the current
 * page. Layout works out how many cards fit, and ApplyPage brings the row, cards, arrows and label
 * into line with the page number. Arrows and finished swipes go through ShowPage, which clamps the
 * page. Update first catches a change of width and then follows the finger, so a swipe is measured
 * against the current page size.
 */
#include "game/Garage/Race/CardPager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTweens.h"

namespace Garage::Race {

namespace ui = engine::ui;

// Rounds up, so a part-filled last page counts: 7 cards at 3 per page give (7 + 2) / 3 = 3. With
// no cards the result is still 1, which keeps the clamp ranges valid.
int CardPager::PageCount() const {
    const int cards = int(_cards.size());
    return std::max(1, (cards + _perPage - 1) / _perPage);
}

// The row moves left to bring later pages in, hence the minus: page 1 with 3 cards per page and a
// pitch of 440 is at -1320.
float CardPager::PageX(int page) const {
    return -float(page * _perPage) * _pitch;
}

void CardPager::Start() {
    engine::Ptr<CardPager> self(*this);
    if (auto* previous = _previous.get())
        previous->AddListener([self] {
            if (CardPager* p = self.get()) p->ShowPage(p->Page() - 1);
        });
    if (auto* next = _next.get())
        next->AddListener([self] {
            if (CardPager* p = self.get()) p->ShowPage(p->Page() + 1);
        });
    Layout();
}

void CardPager::Layout() {
    ui::RectTransform* viewport = _viewport.get();
    if (!viewport) return;
    // Remembered for Update to compare against. With the default pitch and gap, a width of 1280
    // gives (1280 + 40) / 440 = 3 cards; a window too narrow for one card still gets one.
    _seenWidth = viewport->Size().x;
    // The window's width holds the cards of a page with a gap between each two (a pitch each, less
    // the last gap, which the window's width does not need to hold; the card width is the pitch less
    // that gap, and the row leaves it at the right).
    _perPage = std::max(1, int(std::floor((_seenWidth + _gap) / _pitch)));
    ApplyPage(true);
}

void CardPager::ShowPage(int page, bool instant) {
    _page = std::clamp(page, 0, PageCount() - 1);
    ApplyPage(instant);
}

void CardPager::ApplyPage(bool instant) {
    // Clamped here as well because Layout comes straight to this method: when more cards fit,
    // there may be fewer pages than before.
    _page = std::clamp(_page, 0, PageCount() - 1);
    if (ui::RectTransform* content = _content.get()) {
        // A slide still running would go on moving the row after the new position is set.
        engine::Tweens::Kill(content->transform());
        if (instant)
            content->SetAnchoredPositionX(PageX(_page));
        else
            ui::UiTweens::AnchorPosX(*content, PageX(_page), kPageSeconds).SetEase(engine::Ease::OutCubic);
    }
    const int first = _page * _perPage;
    for (int i = 0; i < int(_cards.size()); ++i) {
        ui::CanvasGroup* group = _cards[size_t(i)].get();
        if (!group) continue;
        const bool onPage = i >= first && i < first + _perPage;
        group->SetInteractable(onPage);
        group->SetBlocksRaycasts(onPage);
        engine::Tweens::Kill(*group);
        if (instant)
            group->SetAlpha(onPage ? 1.0f : 0.0f);
        else
            ui::UiTweens::Fade(*group, onPage ? 1.0f : 0.0f, kPageSeconds);
    }
    const int pages = PageCount();
    if (auto* previous = _previous.get()) previous->SetInteractable(_page > 0);
    if (auto* next = _next.get()) next->SetInteractable(_page < pages - 1);
    if (auto* label = _pageLabel.get()) {
        label->SetText(std::to_string(_page + 1) + " / " + std::to_string(pages));
        label->gameObject().SetActive(pages > 1);
    }
    for (auto* arrow : {_previous.get(), _next.get()})
        if (arrow) arrow->gameObject().SetActive(pages > 1);
}

void CardPager::Update() {
    ui::RectTransform* viewport = _viewport.get();
    if (!viewport) return;
    // The half-unit tolerance keeps tiny differences in width from causing a new layout, which
    // would cut a running slide short.
    if (std::abs(viewport->Size().x - _seenWidth) > 0.5f) Layout();
    TrackSwipe();
}

void CardPager::TrackSwipe() {
    ui::RectTransform* viewport = _viewport.get();
    ui::RectTransform* content = _content.get();
    ui::Canvas* canvas = viewport ? viewport->RootCanvas() : nullptr;
    if (!content || !canvas) return;
    const engine::Vec2 at = canvas->ScreenToCanvas(engine::Input::MousePosition());

    if (engine::Input::GetMouseButtonDown(0)) {
        // Decided once per press: a drag that begins outside the window never turns into a swipe,
        // even if it later crosses it.
        _pressInside = viewport->ContainsCanvasPoint(at) && PageCount() > 1;
        _swiping = false;
        _pressAt = at;
        _rowAtPress = content->AnchoredPosition().x;
    }
    if (!_pressInside) return;
    const engine::Vec2 moved = at - _pressAt;
    // The movement must be long enough and more sideways than vertical: (50, 30) starts a swipe,
    // (50, 60) does not.
    if (!_swiping && engine::Input::GetMouseButton(0) && std::abs(moved.x) > kSwipeStart &&
        std::abs(moved.x) > std::abs(moved.y)) {
        _swiping = true;
        // Whatever card the finger came down on is let go without a click.
        scene().System<ui::EventSystem>().CancelPress();
        engine::Tweens::Kill(content->transform());
    }
    if (_swiping) {
        // The row follows the finger, a little stiffer past either end.
        const float lo = PageX(PageCount() - 1), hi = 0.0f;
        float x = _rowAtPress + (at.x - _pressAt.x);
        // Past an end only 35% of the extra distance counts: 100 units beyond the first page move
        // the row by 35.
        if (x > hi) x = hi + (x - hi) * 0.35f;
        if (x < lo) x = lo + (x - lo) * 0.35f;
        content->SetAnchoredPositionX(x);
    }
    // The second test also ends the swipe when the button is no longer held but no release was
    // seen in this frame.
    if (engine::Input::GetMouseButtonUp(0) || !engine::Input::GetMouseButton(0)) {
        if (_swiping) {
            const float dragged = at.x - _pressAt.x;
            const int startPage = _page;
            int page = startPage;
            // A swipe turns one page at most, however long it is. Dragged back to within
            // kSwipeStart of its origin it keeps the page, and ShowPage then slides the row back
            // into place; the same happens past the first or last page.
            if (dragged < -kSwipeStart) page = startPage + 1;
            if (dragged > kSwipeStart) page = startPage - 1;
            ShowPage(page);
        }
        _pressInside = false;
        _swiping = false;
    }
}

}  // namespace Garage::Race
