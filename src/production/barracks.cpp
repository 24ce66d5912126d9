#include "production/barracks.h"

namespace idlefront {

void Barracks::TrainingSoldier() {
    while (trainingPoint_Max > 0.0f && trainingPoint >= trainingPoint_Max) trainingPoint -= trainingPoint_Max;
}

}  // namespace idlefront
