// Starts the analytics and social SDK when it wakes, reports each application activation, and pauses
// the game while the SDK's own screens cover it.
#pragma once

#include "platform/core/component.h"

class Analityc : public rt::Component {
public:
    void awake() override;

    void InitCallback();
    void OnHideGame(bool isGameShown);
};
