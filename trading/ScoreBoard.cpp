/*
 * Each frame copies the state of UiManager and the two handctr objects into a TradeStatus::Table,
 * shows the texts derived from it, and repaints sides, labels and badges when the leader changes.
 * Until all three objects exist, the frame ends early and leaves the card as it was.
 */
#include "trading/ScoreBoard.h"

#include "shell/Look.h"
#include "trading/Toys.h"
#include "trading/UiManager.h"
#include "trading/handctr.h"

using namespace engine;

namespace {
void setText(Text* t, const char* s) {
    // Compares first, so a text that has not changed is not assigned again.
    if (t && t->text != s) t->text = s;
}
void setText(Text* t, const std::string& s) { setText(t, s.c_str()); }
}  // namespace

void ScoreBoard::onFrame() {
    UiManager* ui = UiManager::instance.get();
    if (!mine_) mine_ = handctr::player();
    if (!theirs_) theirs_ = handctr::opponent();
    handctr* mine = mine_.get();
    handctr* theirs = theirs_.get();
    if (!ui || !mine || !theirs) return;

    // A zero total still counts as uncounted, so the card shows question marks, not 0.0.
    const bool counted = theirs->firstime && ui->playerscore + ui->enemscore > 0;
    setText(yourScore.get(), counted ? Toys::format(ui->playerscore) : "?");
    setText(theirScore.get(), counted ? Toys::format(ui->enemscore) : "?");

    TradeStatus::Table t;
    t.youStarted = mine->firstime;
    t.theyStarted = theirs->firstime;
    t.theyBusy = theirs->go || theirs->goback;
    t.theyAgree = theirs->gooddeal;
    t.decided = mine->stopall;
    t.walkedAway = mine->end;
    t.fill = ui->fill();
    setText(hint.get(), TradeStatus::hint(t));

    const auto lead = TradeStatus::lead(counted, ui->playerscore, ui->enemscore);
    // first_ forces one pass at the start, when shown_ does not yet reflect what is on screen.
    if (!first_ && lead == shown_) return;
    first_ = false;
    shown_ = lead;
    const bool you = lead == TradeStatus::Lead::You, them = lead == TradeStatus::Lead::Them;
    if (yourSide) yourSide->color = you ? Look::Mint : Look::Panel;
    if (theirSide) theirSide->color = them ? Look::Coral : Look::Panel;
    if (yourScore) yourScore->color = you ? Color::white() : Color::rgb(0x2f9e80);
    if (theirScore) theirScore->color = them ? Color::white() : Color::rgb(0xe0506c);
    if (yourLabel) yourLabel->color = you ? Color::white() : Look::InkSoft;
    if (theirLabel) theirLabel->color = them ? Color::white() : Look::InkSoft;
    if (yourBadge) yourBadge->setActive(you);
    if (theirBadge) theirBadge->setActive(them);
}
