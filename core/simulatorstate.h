#pragma once
// The simulator's state and every computation on it: aiming, the ballistic
// solution, the shot log and the situation generator. Standard C++ only.
//
// View coordinates are integer pixels of the simulator view, origin top left,
// y growing downwards. The scope centre (200, 140) is the point of aim and
// never moves; aiming moves the target anchor, the view point on which the
// target picture's anchor pixel (29, 72) is drawn.

#include <array>
#include <cstdint>

// A point or an offset in view pixels: x to the right, y downwards.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The three target pictures, by their bitmap resource numbers. The core only
// holds which one is current; the drawing layer resolves the number.
enum class TargetPicture : int {
    SoldierStanding = 132,  // IDB_SOLDIER_STANDING
    Hostage = 144,          // IDB_HOSTAGE
    SoldierKneeling = 147,  // IDB_SOLDIER_KNEELING
};

// Where a new situation's random draws come from. seed() is called once at the
// start of every situation, then draw() once per decision, in order.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed() = 0;
    // The next value of the sequence; never negative.
    virtual int draw() = 0;
};

class CSimulatorState {
public:
    static constexpr int kShotSlots = 10;
    static constexpr int kScopeRadius = 125;

    CSimulatorState();

    // Aiming: each moves the point of aim one pixel the way its button names,
    // by moving the anchor one pixel the opposite way. Never clamped.
    void NudgeLeft();   // m_nTargetX + 1
    void NudgeRight();  // m_nTargetX - 1
    void NudgeUp();     // m_nTargetY + 1
    void NudgeDown();   // m_nTargetY - 1
    // Brings the scene point under view point (x, y) to the crosshair. The
    // caller has checked that (x, y) lies inside the scope circle.
    void RecentreOn(std::int32_t x, std::int32_t y);

    // The ballistic solution: the impact's offset from the point of aim in
    // view pixels for a shot at `range` metres with the current zero, clicks
    // and wind. Records the shot in the log before it returns. Never clipped.
    Point ComputeImpact(double range);

    // Appends a shot, given as its offset from the scope centre, to the log;
    // once ten are kept the oldest is dropped. Every shot is kept, wherever it
    // lands (also at view x = 0).
    void RecordShot(std::int32_t dx, std::int32_t dy, double range);
    // How many log slots are filled, 0 to 10; slots 0 .. shotCount()-1 hold
    // the kept shots, oldest first.
    int shotCount() const { return m_shotCount; }

    // A new random range, wind and target picture; everything else is kept.
    // Seeds the C runtime's generator from the current time at every call.
    void GenerateSituation();
    // The same with draws from `source` (tests use fixed draws).
    void GenerateSituation(RandomSource& source);

    // Fields, in the record's order.
    std::int32_t m_nWindage = 0;                    // clicks; + moves the impact right
    std::array<Point, kShotSlots> m_aShotPos{};     // absolute view pixels, oldest first
    std::array<double, kShotSlots> m_aShotRange{};  // metres, 0.0 until written
    double m_dScale = (100.0 * 0.005) * 1.36;       // picture px per view px of the last scene
    std::int32_t m_nElevation = 0;                  // clicks; + moves the impact up
    std::int32_t m_nZeroRange = 100;                // metres, 100 .. 1000 in steps of 100
    double m_dRange = 100.0;                        // metres, whole numbers 100 .. 1000
    double m_dWindSpeed = 0.0;                      // MPH, whole numbers
    double m_dWindDir = 0.0;                        // degrees, whole numbers
    TargetPicture m_bmpTarget = TargetPicture::SoldierStanding;
    std::int32_t m_nTargetY = 140;
    std::int32_t m_nTargetX = 200;
    std::int32_t m_nCenterX = 200;
    std::int32_t m_nCenterY = 140;

private:
    int m_shotCount = 0;
};
