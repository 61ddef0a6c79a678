/*
 * Switches panels by hiding all three and then activating one, so no Show method needs to know
 * what was open before.
 */
#include "ui/NCanvas.h"

void NCanvas::ShowHome() {
    DisableAll();
    home->SetActive(true);
}

void NCanvas::ShowPreMulti() {
    DisableAll();
    preMulti->SetActive(true);
}

void NCanvas::ShowSettings() {
    DisableAll();
    settings->SetActive(true);
}

void NCanvas::DisableAll() {
    home->SetActive(false);
    preMulti->SetActive(false);
    settings->SetActive(false);
}
