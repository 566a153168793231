#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector.h"

// One hand at the trading table (the player's, tagged "myhand", or the opponent's, tagged
// "enem"): it places toys on its pile and presses the table's add, deal and end buttons, one
// request at a time, and the player's hand plays out the ending once both hands agree or the
// player walks away.
class handctr : public engine::Component {
    ENGINE_COMPONENT(handctr)
public:
    bool go = false;
    bool add = false;
    bool deal = false;
    bool end = false;
    int objinst = 0;
    engine::Ref<engine::SceneObject> tr;
    float speed = 10;
    bool goback = false;
    engine::Vec3 startpos;
    engine::Ref<engine::SceneObject> item;
    bool firstime = false;
    bool doadd = false;
    bool gooddeal = false;
    engine::Ref<engine::SceneObject> addtr, dealtr, endtr;
    bool stopall = false;
    bool scdmove = false;
    engine::Ref<engine::SceneObject> righthand;
    engine::Ref<engine::SceneObject> firstgo, secondgo;
    bool soundonetime = false;

    void onFirstFrame() override;
    void onFrame() override;

    void enemcheck();
    engine::Routine wingame();
    engine::Routine losegame();

    bool isPlayer() const;
    // Requests that would block one another are refused: while the end move is pending the hand
    // takes nothing else, and an add move and a deal move never wait on each other.
    enum class Request { Place, Add, Deal, End };
    bool takes(Request r) const;

    static handctr* player();    // the hand tagged "myhand", if any
    static handctr* opponent();  // the hand tagged "enem", if any

private:
    // Moves towards target at speed; the distance left afterwards.
    float stepTowards(const engine::SceneObject& target);
    void sweep(bool won);
    void placeItem();
};
