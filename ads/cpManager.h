#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

// Downloads, once a run, the remote ad switches (ads version, banner on/off) and the links and
// pictures of the cross-promotion entries. Every body is plain text or a picture.
class cpManager : public engine::Component {
    ENGINE_COMPONENT(cpManager)
public:
    struct Links {
        std::string name;
        std::string TextUrl;
        std::string ImageUrl;
        std::optional<std::string> Link;  // none until downloaded
        std::shared_ptr<engine::Texture> CpTexture;
    };

    static engine::Ref<cpManager> instance;
    std::vector<Links> _links;
    bool isAdBackendCall = false;
    std::string AdsStatusLink;
    std::string getAdsStatus;
    std::string bannerAdLink;
    std::string getBannerStatus;
    float AdsVersionID = 0;
    float versionID = 0;
    std::string appVersion = "1.0";  // the app's own version string

    void onCreate() override;
    void onFirstFrame() override;

private:
    engine::Routine pictureRoutine();
    engine::Routine linkRoutine();
    engine::Routine adsStatusRoutine();
    engine::Routine bannerStatusRoutine();
};
