#pragma once
// One of the three barracks. Time and taps fill its training points; a full bar trains a
// batch. The batch itself (grades, roster, power) is trained by TrainingSoldier.

#include "platform/component.h"

namespace idlefront {

class Barracks : public Component {
public:
    int count = 0;  // barracks level; 0 = not built
    float trainingPoint = 0.0f;
    float trainingPoint_Max = 1.0f;
    float heroSkillEffect = 1.0f;

    // Completes as many batches as the points pay for; what is left over carries into the next.
    void TrainingSoldier();
};

}  // namespace idlefront
