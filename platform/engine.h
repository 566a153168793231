#pragma once
// The engine in one include, and its table of contents: one line per call, by subsystem.

// --- core: objects, components, frames, scenes ------------------------------------------------
#include "platform/core/World.h"        // World::get() · create · createTemplate · instantiate · destroy
                                        // keepAcrossLoads · find · findWithTag · findObjectOfType<T>
                                        // frame(dtMicros) · addPhase · onReset · setPaused · reset()
#include "platform/core/SceneObject.h"  // name tag layer transform · setActive · activeInHierarchy
                                        // addComponent<T> · getComponent<T> · setParent · findChild
                                        // ui() · place · stretch · canvasRect · setAnchoredPosition
#include "platform/core/Component.h"    // onCreate onEnable onDisable onFirstFrame onFrame onDestroy
                                        // onPause · pointer and trigger hooks · startRoutine · invokeAfter
#include "platform/core/Ref.h"          // Ref<T>: empty once its target is destroyed
#include "platform/core/Routine.h"      // co_await seconds(s) · secondsRealtime(s) · nextFrame() · until(f)
#include "platform/core/Scenes.h"       // add · set · put · load(index|name) · reload · activeName · loaded()
#include "platform/core/Signal.h"       // add · remove · invoke · hasListeners
#include "platform/core/Time.h"         // deltaTime · time · timeScale · frameCount · kFixedStep60
#include "platform/core/Random.h"       // seed · range(int, int exclusive) · range(float, float) · value
#include "platform/core/Log.h"          // info · warn · error · lines · contains
#include "platform/core/Application.h"  // quit · quitRequested · dataDir · isHeadless
#include "platform/core/Assets.h"       // path(relative) · readText

// --- math ---------------------------------------------------------------------------------------
#include "platform/math/Matrix.h"       // Vec2 Vec3 Quat Mat4 · lerp · moveTowards · Quat::rotateTowards
#include "platform/math/Color.h"        // Color::rgb(hex) · lerp
#include "platform/math/Rect.h"         // contains · overlaps · center

// --- input and physics ----------------------------------------------------------------------------
#include "platform/input/Input.h"       // pointerPosition · pointerHeld · keyDown · pushPointer · pushKey
#include "platform/physics/Physics.h"   // raycast · raycastAll (nearest first, layer mask)
#include "platform/physics/BoxCollider.h"     // center size isTrigger
#include "platform/physics/SphereCollider.h"  // center radius isTrigger

// --- drawing ------------------------------------------------------------------------------------
#include "platform/render/Camera.h"          // main() · screenToWorldPoint · worldToScreenPoint · screenPointToRay
#include "platform/render/MeshRenderer.h"    // mesh · material (by property name) · cacheAsSprite
#include "platform/render/MeshGenerators.h"  // makeDisc · makeDome · makeRoundedSlab · makeHexagon · makeQuad
#include "platform/render/ParticleSystem.h"  // play · stop · isPlaying (bursts, confetti)
#include "platform/render/SceneRenderer.h"   // draw(device) · clearColor
#include "platform/render/GraphicsContext.h" // Graphics::device · texture(image)

// --- interface widgets --------------------------------------------------------------------------
#include "platform/ui/UiBuild.h"        // makeCanvas · makePanel · makeText · makeButton · makeScrollView
#include "platform/ui/Image.h"          // color · sprite · fillAmount · cornerRadius
#include "platform/ui/Text.h"           // text · fontSize · preferredWidth
#include "platform/ui/Button.h"         // interactable · onClick
#include "platform/ui/ScrollView.h"     // content · normalizedPosition · velocity
#include "platform/ui/AlphaGroup.h"     // alpha · interactable · blocksRaycasts
#include "platform/ui/UiRenderer.h"     // draw(device)

// --- animation ----------------------------------------------------------------------------------
#include "platform/anim/Animator.h"        // addState · addTransition · setTrigger · setBool · currentStateName
#include "platform/anim/TweenAnimation.h"  // TweenAnimation: authored move/scale/rotate/fade
#include "platform/anim/Tweens.h"          // Tweens::playById · restartById · pauseById · pause (by id, scene or object)
#include "platform/anim/Motion.h"          // moveTo · scaleTo · rotateTo · valueTo (time or speed, onComplete)

// --- sound --------------------------------------------------------------------------------------
#include "platform/audio/AudioSource.h"  // play · stop · playOneShot · isPlaying · Audio::clip(name)

// --- services -----------------------------------------------------------------------------------
#include "platform/services/PrefStore.h"   // Prefs::store(): getInt setInt hasKey deleteKey save
#include "platform/services/Http.h"        // getText · getPicture · poll (never blocks a frame)
#include "platform/services/Crypto.h"      // pbkdf2HmacSha1 · aes256Cbc · base64 · md5Hex · utf16le
#include "platform/services/Settings.h"    // loadFile · get · getInt · getBool
#include "platform/services/UrlOpener.h"   // open (http, https and the store and social schemes only)
#include "platform/services/Vibration.h"   // vibrate(ms)
#include "platform/services/DeviceInfo.h"  // systemMemoryMB · operatingSystem
#include "platform/services/NativeActivity.h"  // call(method, arg) · isAppInstalled

// --- ad networks and review (simulated on the device) -------------------------------------------
#include "platform/adkits/OrlaKit.h"        // initialize · createInterstitial · createRewardedAd · createBannerView
#include "platform/adkits/VelaKit.h"        // initialize · load · show · setConsentMetadata
#include "platform/adkits/ReviewService.h"  // requestReviewFlow · launchReviewFlow
