// The authored fields of PathPoint.
#include "engine/path/PathPoint.h"

#include "engine/data/Codecs.h"

namespace engine {

// The strings are the keys authored data uses for a point, so they must keep matching that data
// even if a member is renamed.
void PathPoint::DescribeFields(Fields<PathPoint>& f) {
    f.Field("position", &PathPoint::position);
    f.Field("color", &PathPoint::color);
    f.Field("normal", &PathPoint::normal);
    f.Field("size", &PathPoint::size);
    f.Field("tangent", &PathPoint::tangent);
    f.Field("tangent2", &PathPoint::tangent2);
    f.Field("type", &PathPoint::type);
}

} // namespace engine
