/*
 * Switches tabs by activating the content at the chosen index and deactivating the others.
 * SetCurrentTab ignores the tab already current; TabChanged called directly refreshes it.
 */
#include "shell/TabDialog.h"

#include "shell/Sound.h"

void TabDialog::SetCurrentTab(int index) {
    if (index != currentTab) TabChanged(index);
}

void TabDialog::TabChanged(int index) {
    Sound::Click();
    currentTab = index;
    for (int i = 0; i < static_cast<int>(tabButtons.size()); ++i) {
        TabVisible(i);
        if (i == index) TabSelected(i);
        else TabUnselected(i);
    }
}

void TabDialog::TabSelected(int i) {
    // The loop counts buttons, so the content list may be shorter or hold empty entries.
    if (i >= 0 && i < static_cast<int>(tabContents.size()) && tabContents[i]) tabContents[i]->setActive(true);
}

void TabDialog::TabUnselected(int i) {
    if (i >= 0 && i < static_cast<int>(tabContents.size()) && tabContents[i]) tabContents[i]->setActive(false);
}
