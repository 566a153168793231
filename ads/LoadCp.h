#pragma once
#include <optional>
#include <string>

#include "ads/cpManager.h"
#include "platform/core/Component.h"
#include "platform/ui/RawImage.h"

// The cross-promotion button: shows its entry's picture and opens its entry's link. It uses what
// the remote configuration manager already has and fetches what is missing for its own entry.
class LoadCp : public engine::Component {
    ENGINE_COMPONENT(LoadCp)
public:
    int CpID = 0;
    engine::Ref<engine::RawImage> YourRawImage;  // carries the button; its first child shows with it
    std::optional<std::string> link;

    void onFirstFrame() override;
    void OpenLink();

private:
    cpManager::Links* entry() const;  // null (with a log line) when the manager or the entry is missing
    void showPicture(const std::shared_ptr<engine::Texture>& texture);
    engine::Routine downloadPicture();
    engine::Routine downloadLink();
};
