#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

// The store's rating sheet: five stars `ReviewStar1`..`ReviewStar5` and "Not now" (`ReviewClose`)
// over everything, blocking the game below. Picking a star or "Not now" closes it.
class ReviewSheet : public Component {
    ENGINE_COMPONENT(ReviewSheet)
public:
    static ReviewSheet* open();
    static ReviewSheet* current();

    std::function<void(int stars)> onClosed;  // 0 when closed without rating

    void rate(int stars);  // what a star does (1..5)
    void close();          // what `ReviewClose` does
    bool closed() const { return closed_; }
    void onDestroy() override;

private:
    void build();
    void finish(int stars);

    bool closed_ = false;
    static Ref<ReviewSheet> current_;
};

}  // namespace engine
