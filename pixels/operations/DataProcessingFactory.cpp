// The factories forward to the dispatcher of their processor template.
#include "pixels/operations/DataProcessingFactory.h"

#include "pixels/operations/DataProcessing_add.h"
#include "pixels/operations/DataProcessing_alpha_dissolve.h"
#include "pixels/operations/DataProcessing_copy_not_zero.h"
#include "pixels/operations/DataProcessing_invert.h"
#include "pixels/operations/DataProcessing_ipol.h"
#include "pixels/operations/DataProcessing_ipol3.h"
#include "pixels/operations/DataProcessing_mul3.h"
#include "pixels/operations/DataProcessing_sub.h"
#include "pixels/operations/DataProcessing_sub_sat.h"
#include "pixels/operations/tGetDataProcessing.h"
#include "pixels/processing/DataProcessing_add_sat.h"
#include "pixels/processing/DataProcessing_alpha_blend.h"
#include "pixels/processing/DataProcessing_invert_mul.h"
#include "pixels/processing/DataProcessing_max.h"
#include "pixels/processing/DataProcessing_min.h"
#include "pixels/processing/DataProcessing_mul.h"

namespace Qorva {
namespace DataStorage {

// Turns sample type codes known only at run time into a processor, by handing them to a dispatcher
// together with the class template of the operation. The codes pass through unchanged, result
// first and then the inputs, and the dispatcher's pointer goes straight back to the caller,
// including a null one for an unknown code. The choice of template is thus what tells most of
// these functions apart.
DataProcessingPtr GetDataProcessing_invert(int r, int a)
{
    return tGetDataProcessing<DataProcessing_invert>(r, a);
}

DataProcessingPtr GetDataProcessing_alpha_dissolve(int r, int a, int seed)
{
    // The parameter is generic because the processor's type depends on r and a. A seed of 0 needs
    // no store, as a new processor already has it.
    auto storeSeed = [seed](auto& p) {
        if (seed != 0) p.seed = seed;
    };
    // The third argument of this factory is a seed and not a type code; only r and a select the
    // instance.
    return tGetDataProcessingWith<DataProcessing_alpha_dissolve>(storeSeed, r, a);
}

DataProcessingPtr GetDataProcessing_add(int r, int a, int b)
{
    // The codes are plain integers told apart by position, so exchanged ones still compile and
    // select another instance. With three valid codes each, a two-input operation has 3 * 3 * 3 =
    // 27 combinations.
    return tGetDataProcessing<DataProcessing_add>(r, a, b);
}

DataProcessingPtr GetDataProcessing_sub(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_sub>(r, a, b);
}

DataProcessingPtr GetDataProcessing_sub_sat(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_sub_sat>(r, a, b);
}

DataProcessingPtr GetDataProcessing_mul(int r, int a, int b)
{
    // Three arguments select this product of two inputs; a fourth selects the overload at the end,
    // which uses another template.
    return tGetDataProcessing<DataProcessing_mul>(r, a, b);
}

DataProcessingPtr GetDataProcessing_invert_mul(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_invert_mul>(r, a, b);
}

DataProcessingPtr GetDataProcessing_min(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_min>(r, a, b);
}

DataProcessingPtr GetDataProcessing_max(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_max>(r, a, b);
}

DataProcessingPtr GetDataProcessing_add_sat(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_add_sat>(r, a, b);
}

DataProcessingPtr GetDataProcessing_alpha_blend(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_alpha_blend>(r, a, b);
}

DataProcessingPtr GetDataProcessing_ipol(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_ipol>(r, a, b);
}

DataProcessingPtr GetDataProcessing_copy_not_zero(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_copy_not_zero>(r, a, b);
}

DataProcessingPtr GetDataProcessing_ipol3(int r, int a, int b, int t)
{
    // The fourth code is the sample type of the weight T, so this goes through the dispatcher for
    // four codes, with 81 valid combinations.
    return tGetDataProcessing4<DataProcessing_ipol3>(r, a, b, t);
}

DataProcessingPtr GetDataProcessing_mul(int r, int a, int b, int c)
{
    // The template is DataProcessing_mul3, although the factory shares its name with the two-input
    // product.
    return tGetDataProcessing4<DataProcessing_mul3>(r, a, b, c);
}

} // namespace DataStorage
} // namespace Qorva
