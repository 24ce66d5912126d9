#pragma once
// The engine: owns the scene tree and runs the frame.
//
// Each frame: advance the clocks; start the shown components not started yet; run the fixed
// steps the elapsed time pays for; deliver input; per-frame calls in scene order; resume due
// routines and move the movers; destroy the nodes removed meanwhile. The front end draws after
// Frame() returns. Nothing depends on the order within a frame beyond this.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/random.h"
#include "platform/text_measure.h"

namespace idlefront {

class PrefsStore;
class Resources;

// A node on its way to a point at a constant speed (canvas units per second).
struct Motion {
    Node* node = nullptr;
    Vec2 target;
    float speed = 0.0f;
    bool done = false;
    bool cancelled = false;
};

// The popups open over the screens, as the popup stack says. Nothing drawn below `top` takes a
// press; `base` is the popup `top` opened in (the overlay canvas for one of its overlays, else
// `top` itself), whose backdrop takes the presses that miss `top`.
struct InputLayer {
    Node* top = nullptr;
    Node* base = nullptr;
};

// Whether a finger at a button's centre would press it, and if not, why not.
struct PressCheck {
    enum class Outcome { Reaches, NotPressable, Hidden, Disabled, OutOfView, Covered };
    Outcome outcome = Outcome::Reaches;
    const Node* cover = nullptr;  // Covered: the node the finger would land on instead
    bool Ok() const { return outcome == Outcome::Reaches; }
    // For scripts and logs: "Canvas/TopBar/Options is covered by Canvas/ETCCanvas/Backdrop".
    std::string Why(const Node& target) const;
};

class Engine {
public:
    Engine(std::unique_ptr<GameClock> clock, std::uint64_t seed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The scene. Top-level nodes are children of an unnamed root; their path is their name.
    Node& Root() { return *root_; }
    Node* Find(std::string_view path) const;
    // Brings the built scene to life: every component of a shown node is created and
    // enabled, in scene order. Before this, SetActive calls only change flags.
    void Activate();
    bool Activated() const { return activated_; }

    void Frame(double dt);
    void Pause();
    void Resume();
    void Quit();
    bool Paused() const { return paused_; }

    // What a press at the centre of `target` would reach, by the same hit test as a finger.
    PressCheck CheckPress(const Node& target) const;
    // Presses `target` with a finger at its centre when CheckPress allows it: the finger goes
    // down at the next frame and comes up a frame later, when the click lands. Refused
    // presses queue nothing.
    PressCheck Click(Node& target);

    EngineTime time;
    GameClock& clock() { return *clock_; }
    const GameClock& clock() const { return *clock_; }
    RandomSource random;
    Input input;
    Device device;
    PrefsStore* prefs = nullptr;  // owned by the app; set before Activate()
    Resources* resources = nullptr;  // owned by the app; set before Activate()

    MusicPlayer& AddMusicPlayer(std::string name);
    SoundEffects sounds;
    // Played at every press a button or toggle takes (none when empty).
    std::string pressSound;
    const std::vector<std::unique_ptr<MusicPlayer>>& MusicPlayers() const { return music_; }

    std::shared_ptr<Motion> MoveTo(Node& node, Vec2 target, float speed);

    // How tall a wrapped text stands: the window measures with its fonts, a run without them
    // estimates (see text_measure.h).
    WrappedHeight wrappedHeight = EstimateWrappedHeight;

    // Problems and notices go to the game's one log; the app hands the engine its own (the
    // save store writes there too), a bare engine keeps one of its own.
    void UseLog(GameLog& log) { log_ = &log; }
    GameLog& log() const { return *log_; }
    void Log(const std::string& message) const { log_->Write(message); }

    // The node under a canvas point that takes touches, or null. Below an open popup that is the
    // popup (or its backdrop) wherever the point misses what the popup shows.
    Node* HitTest(Vec2 point) const;
    // Asked at every press; the popup stack answers it. Unset, every shown node takes presses.
    std::function<InputLayer()> inputLayer;
    // Told of every press a button or toggle took, after its own handler, even one that changed
    // nothing (a tab already open): a guide that waits for the player's press listens here.
    std::function<void(const Node&)> pressed;

    // Every shown node, parents before children, siblings in order (draw order).
    static void VisitShown(Node& node, const std::function<void(Node&)>& fn);
    // The same walk for the engine's own per-frame work, without a std::function per node.
    template <class Fn>
    static void WalkShown(Node& node, Fn&& fn) {
        if (!node.ActiveSelf()) return;
        fn(node);
        for (const auto& c : node.Children()) WalkShown(*c, fn);
    }

private:
    friend class Component;
    friend class Node;
    void OnShownChanged(Node& node, bool shown);
    // Lists for SetActive to collect the nodes it shows or hides in, kept between calls so that a
    // tab switch allocates nothing; a hook that shows or hides more takes a list of its own.
    std::vector<ShownChange> TakeScratch();
    void GiveBackScratch(std::vector<ShownChange> list);
    void ScheduleRoutine(const std::shared_ptr<detail::RoutineCore>& core);
    void ResumeRoutine(std::shared_ptr<detail::RoutineCore> core);
    void ResumeDueRoutines();
    void AdvanceMotions();
    void AdvanceFigures();
    void DeliverInput();
    void DeliverClick(Node& node);
    void DeliverPress(Node& node);
    // The shown nodes in draw order, for each the index there of its nearest list above it (or
    // -1), and their components in scene order, each node's from `firstComponent` on.
    struct DrawOrder {
        std::vector<Node*> nodes;
        std::vector<std::ptrdiff_t> clip;
        std::vector<std::size_t> firstComponent;
        std::vector<Component*> components;
        void Collect(Node& root);
        // The order as it is once the shown subtree at `at` (`count` nodes) is hidden.
        void Erase(std::size_t at, std::size_t count);
        // The order as it is once `block`, a subtree just shown, is shown at `at` under a parent
        // whose nearest list is `outer`.
        void Insert(std::size_t at, const std::vector<ShownChange>& block, std::ptrdiff_t outer);
        std::ptrdiff_t IndexOf(const Node* n) const;

    private:
        std::vector<std::pair<Node*, std::ptrdiff_t>> stack_;  // the walks', kept for their room
    };
    // Keeps `liveOrder_` as the subtree at `root` was just shown or hidden; `visited` lists its
    // nodes whose shown state flipped, parents first.
    void FollowShown(Node& root, bool shown, const std::vector<ShownChange>& visited);
    // The draw order for the hit test: the live one while it is kept, else one made again only
    // after something was shown or hidden.
    const DrawOrder& InputOrder() const;
    void QueueRemoval(Node& node);
    void DestroyRemoved();
    // Brings the lists of shown nodes and their components up to date, in scene order, once
    // something was shown or hidden since they were made.
    void RefreshShown();
    void ForEachCreatedComponent(const std::function<void(Component&)>& fn);

    std::unique_ptr<GameClock> clock_;
    GameLog ownLog_;
    GameLog* log_ = &ownLog_;
    bool activated_ = false;
    bool paused_ = false;
    double fixedAccumulator_ = 0.0;
    std::vector<std::shared_ptr<detail::RoutineCore>> running_;
    std::vector<std::shared_ptr<Motion>> motions_;
    std::vector<std::unique_ptr<MusicPlayer>> music_;
    // What each press went down on (its button, toggle or list) and the popup on top then.
    struct Press {
        Node* target = nullptr;
        const Node* layer = nullptr;
        double since = 0.0;  // the frame clock when the finger went down
        bool held = false;   // its hold acted: the lift clicks nothing
    };
    std::map<std::uint64_t, Press> pressTargets_;  // by Touch::press
    std::vector<std::pair<int, Vec2>> clickFingers_;  // Click() fingers to lift at the next frame
    int nextClickFinger_ = -1;  // below zero: never the mouse's finger or a script's tap
    std::vector<Node*> removed_;  // hidden by RemoveChild, destroyed at the end of the frame
    std::vector<std::vector<ShownChange>> scratch_;  // see TakeScratch
    // What is shown, made again only after a change: the frame walks these instead of the tree.
    bool shownChanged_ = true;
    DrawOrder shownOrder_;
    // What is shown now, kept by every show and hide as it happens (a subtree's nodes come out or
    // go in at once), so that no change walks the whole tree; the frame's lists above are copies
    // of it made when a phase begins, since a component may show or hide others in mid-phase.
    // Until the scene comes to life, and after a change it does not follow, it is made again.
    bool liveKept_ = false;
    DrawOrder liveOrder_;
    // Without the live order the hit test makes a list of its own once something was shown or
    // hidden: a script or a component may ask it while a frame walks the frame's lists.
    mutable bool inputOrderStale_ = true;
    mutable DrawOrder inputOrder_;
    // Marks the boxes one hit test has laid out (see Node::hitStamp_).
    mutable std::uint64_t hitStamp_ = 0;
    // Lays out `n`'s box for the hit test at `point`, its ancestors' first, each once per test.
    const Node& HitLayout(const Node& n, Vec2 point) const;
    // Declared last so the scene goes first, while the scheduler above still exists.
    std::unique_ptr<Node> root_;
};

}  // namespace idlefront
