#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "popitpuzzle/Puzzles.h"

// Puts a level's pictures and board meshes on its renderers once the worker thread has made them
// (they stay clear until then, a few frames at most). While the pieces are put together, the hidden
// bubble board's pictures are painted ahead for its appearance at its popping size, in every
// colour, so that no frame paints them when it appears. Once the board is out, the pieces' and
// frame's pictures go, and once it is popped the levels that may come next are painted: the scene
// never holds two levels' pictures and the board's at once.
class PuzzleArtLoader : public engine::Component {
    ENGINE_COMPONENT(PuzzleArtLoader)
public:
    int index = 0;
    std::vector<engine::Ref<engine::SpriteRenderer>> pieces, glows;  // in the level's piece order
    engine::Ref<engine::SpriteRenderer> frame;
    engine::Ref<engine::MeshRenderer> body, rim;
    std::vector<engine::Ref<engine::MeshRenderer>> shells;  // the bubbles' raised and pressed shells
    engine::Ref<engine::SceneObject> board;  // the bubble board, hidden until a colour is chosen
    float appearScale = 1;                   // its own scale once it has grown in
    // The steps its pulses take it through (PulseSteps): once it wears a colour, its bubbles'
    // pictures at each of them are painted ahead too.
    float pulseStep = 0;
    int pulseSteps = 0;

    bool applied() const { return applied_; }
    // Applies them if they are made; true once applied.
    bool tryApply();
    void onFrame() override;
    // Paints the levels the player may go on to, whichever way (once): asked when every bubble is
    // popped, so that it does not share the painting threads with the board's pictures.
    void prepareNext();

private:
    std::shared_ptr<const Puzzles::Textures> art_;  // while the pieces show
    bool applied_ = false;
    bool nextAsked_ = false;
    bool askedAhead_ = false;
    bool boardShown_ = false;
    std::shared_ptr<const engine::RgbaImage> pulsesAskedFor_;
    static constexpr int kAskAgainFrames = 30;
    int framesSinceAsked_ = 0;
    static std::vector<std::shared_ptr<const engine::RgbaImage>> colorTextures();
    // The board's face and rim pictures for its appearance; false until they can be asked for.
    bool askBoardAhead(const std::vector<std::shared_ptr<const engine::RgbaImage>>& textures);
    // One shell of each mesh and size: the others share its pictures.
    std::vector<engine::MeshRenderer*> distinctShells() const;
    void askPulsesAhead();
    // A slot's highlight has a picture while it shows, none otherwise.
    void showGlows();
    // The board is out: the pieces, highlights and frame are drawn no more.
    void letGoOfPieces();
};
