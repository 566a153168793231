/*
 * A dialog whose tab buttons and contents are matched by index, with overridable hooks called for
 * each tab button on a switch.
 */
#pragma once
#include <string>
#include <vector>

#include "shell/Dialog.h"

class TabDialog : public Dialog {
    ENGINE_COMPONENT(TabDialog)
public:
    std::vector<engine::Ref<engine::SceneObject>> tabButtons, tabContents, tabNameObjects;
    std::vector<std::string> tabName;
    int currentTab = 0;

    void SetCurrentTab(int index);
    void TabChanged(int index);
    virtual void TabVisible(int) {}
    virtual void TabSelected(int i);
    virtual void TabUnselected(int i);
};
