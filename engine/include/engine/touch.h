#pragma once

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

// One finger (or the mouse, which is touch 0). Locations in view pixels (y down) as the host
// reported them; getLocation() converts through the director's show-all fit into design
// units (y up), on a grid of kDesignGrid (far finer than a finger) so that every location
// the game sees can be written down exactly and played again. The same Touch object is
// passed for every event of one gesture, so objects may keep a pointer to it as the
// gesture's identity.
class Touch : public Ref {
  public:
    // Steps of a design location: a quarter of a design unit.
    static constexpr float kDesignGrid = 0.25f;
    static Touch* create(int id, const Vec2& viewPoint);
    // A touch played back (a replay): placed in design units, on the grid, whatever the view.
    static Touch* createInDesign(int id, const Vec2& designPoint);
    static Vec2 onDesignGrid(const Vec2& designPoint);

    int getId() const { return id_; }
    Vec2 getLocationInView() const { return point_; }
    Vec2 getPreviousLocationInView() const { return previous_; }
    Vec2 getStartLocationInView() const { return start_; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;

    // Used by the director when the host reports a move.
    void moveTo(const Vec2& viewPoint) {
        previous_ = point_;
        point_ = viewPoint;
    }
    void moveToInDesign(const Vec2& designPoint);

  private:
    Touch(int id, const Vec2& p) : id_(id), point_(p), previous_(p), start_(p) {}
    int id_;
    Vec2 point_, previous_, start_;
    bool inDesign_ = false;  // the points are design units (a touch played back)
};

}  // namespace engine
