#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Signal.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

// Scale effect on the pages of a paged list.
struct ScaleItem {
    bool enabled = false;
    float scaleNormal = 1;
    float scaleTo = 1.2f;
    float time = 0.3f;
};

// A paged scroll view: a drag ends on a page, a quick swipe turns one page, the page buttons glide
// one page on or back. Sits on the scroll view's own object and hears its drags.
class SnapScrollRect : public engine::Component {
    ENGINE_COMPONENT(SnapScrollRect)
public:
    int screens = 0;
    std::vector<float> points;
    int speed = 10;
    float stepSize = 0;
    engine::Ref<engine::ScrollView> scroll;
    bool lerp = false;
    float target = 0;
    int index = 0;
    std::vector<engine::Ref<engine::SceneObject>> indicators;
    engine::Ref<engine::Text> tabName;
    std::string tabNamePrefix;
    ScaleItem scaleItem;
    engine::Signal<int> onPageChanged;
    float beginDragTimer = 0;
    int direction = 0;

    void onCreate() override;
    void onFrame() override;
    unsigned pointerEvents() const override { return engine::kPointerDrag; }
    void onBeginDrag(const engine::PointerEvent& e) override;
    void onDrag(const engine::PointerEvent& e) override;
    void onEndDrag(const engine::PointerEvent& e) override;

    void SetPage(int pageIndex);
    void MoveToPage(int pageIndex);
    void NextPage();
    void PreviousPage();
    void InitPoints(int _screens);
    int FindNearest_SlowSwipe(float f, const std::vector<float>& array) const;
    int FindNearest_FastSwipe(float f, const std::vector<float>& array) const;
    void UpdateIndicator();
    void ScaleEffect(int index, bool immediate);

    // The scroll position on the axis the view scrolls along (0 when it scrolls along neither).
    float position() const;

private:
    void setPosition(float p);
    int choosePage(int pageIndex);
};
