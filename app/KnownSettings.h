#pragma once

// Declares every settings key the game reads, so a misspelt key in a settings file is reported.
void declareGameSettings();
