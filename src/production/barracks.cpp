#include "production/barracks.h"

namespace idlefront {

void Barracks::TrainingSoldier() {
    // Each full bar is one batch; what is left over carries into the next.
    while (trainingPoint_Max > 0.0f && trainingPoint >= trainingPoint_Max) {
        trainingPoint -= trainingPoint_Max;
        batchesTrained += 1;
    }
}

}  // namespace idlefront
