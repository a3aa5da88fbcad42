/*
 * Builds the level by hand: it creates the objects, adds components and assigns the references
 * between them, so that tests can run frames and call the character's handlers directly.
 * Preferences, physics and tweens are set up before any object exists. Objects that must not start
 * are made inactive before their components are added, and the static instances of the ball's
 * round and the opponent are then assigned here. Tests normally call play() first, then drive the
 * pointer or pass tagged objects to the contact handlers.
 */
#include "player_scene.h"

#include "flow/GoogleAdMobController.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/fade.h"

namespace {

// The player and the opponent get the same set of parameters, since the reset writes flags on both
// animators.
rt::Animator& characterAnimator(rt::GameObject& object) {
    auto& a = object.addComponent<rt::Animator>();
    for (const char* name : {"Lose", "Bump", "Swim", "Finish", "Alive", "Win", "Reset"})
        a.addParameter(name, rt::AnimatorParameterType::Bool);
    a.addParameter("Velocity", rt::AnimatorParameterType::Float);
    return a;
}

} // namespace

PlayerScene::PlayerScene(int engels) {
    rt::setLogEcho(false);
    rt::takeKeptLog();
    // A fresh in-memory store for each scene keeps a lose type saved by one test from reaching the
    // next.
    rt::setPrefs(rt::makeMemoryPrefs());
    rt::installPhysics(engine);
    rt::ui::installTweens(engine);
    auto& w = engine.world();

    auto& canvas = w.createObject("Canvas");
    startScreen = &panel("StartScreen", canvas);
    playScreen = &panel("PlayScreen", canvas);
    winScreen = &panel("WinScreen", canvas);
    loseScreen = &panel("LoseScreen", canvas);
    loseScreen2 = &panel("LoseScreen2", canvas);
    loadingScreen = &panel("LoadingScreen", canvas);
    // The switcher sits on the canvas, above the panels, so hiding a panel does not deactivate it.
    ui = &canvas.addComponent<UIManager>();
    // A loss asks it for an interstitial; disabled, it never starts the advertising SDK.
    w.createObject("Ads").addComponent<GoogleAdMobController>().setEnabled(false);
    ui->startScreen = startScreen;
    ui->playScreen = playScreen;
    ui->winScreen = winScreen;
    ui->loseScreen = loseScreen;
    ui->loseScreen2 = loseScreen2;
    ui->loadingScreen = loadingScreen;
    ui->chestScreen = &panel("ChestScreen", canvas);
    ui->levelScreen = &panel("LevelScreen", canvas);
    ui->totalCoinText = &w.createObject("TotalCoin", &canvas).addComponent<rt::Text>();
    progress = &w.createObject("Progress", playScreen).addComponent<rt::Slider>();
    progressText = &w.createObject("ProgressText", playScreen).addComponent<rt::Text>();
    healthBar = &w.createObject("Health", playScreen).addComponent<rt::Slider>();
    healthText = &w.createObject("HealthText", playScreen).addComponent<rt::Text>();
    ballsText = &w.createObject("BallsText", playScreen).addComponent<rt::Text>();
    warning = &w.createObject("Warning", playScreen);
    warningGroup = &warning->addComponent<rt::CanvasGroup>();
    // The warning starts hidden; a hit on an obstacle shows it, and it is hidden again when the
    // knock-back ends.
    warning->setActive(false);
    reborn = &w.createObject("Reborn", playScreen);
    reborn->setActive(false);

    // The obstacles must exist before the first frame, because the character's engelCount is
    // already set after it. The default four stand at x = -4000, -4100, -4200 and -4300.
    for (int i = 0; i < engels; ++i) tagged("Engel", {-4000.0f - static_cast<float>(i) * 100, 0, 0});

    player = &w.createObject("Player");
    player->setTag("Player");
    // The reset tests expect the runner back at exactly this position, and the progress bar
    // measures from its z of 152.
    player->setPosition({-110, 119.6f, 152});
    // Turned by 180 degrees, the runner faces -z, so running forward lowers z.
    player->setEulerAngles({0, 180, 0});
    body = &player->addComponent<rt::BoxCollider>();
    body->size = {10, 20, 10};
    // Moved by code only: contacts are handed to the character directly by the tests.
    auto& playerBody = player->addComponent<rt::Rigidbody>();
    playerBody.isKinematic = true;
    playerBody.useGravity = false;
    animator = &characterAnimator(*player);
    aimLine = &player->addComponent<rt::LineRenderer>();
    auto& rig = w.createObject("Camera", player);
    // The rig is a child of the player and follows it. A reset must bring back this same local
    // offset.
    rig.setLocalPosition({93, 130, -185});
    camera = &rig.addComponent<rt::Camera>();
    character = &player->addComponent<CharacterControl>();
    character->sliderT = progress;
    character->healthBar = healthBar;
    character->healthText = healthText;
    character->sliderText = progressText;
    character->warningImage = warning;
    character->rebornImage = reborn;
    character->playerModel = body;
    character->camera = camera;
    // The two names stand for the idle and the active aim line; a reset goes back to the first.
    character->linemat = "AimIdle";
    character->linemat2 = "AimActive";

    auto& curveObject = w.createObject("AimCurve");
    auto& p0 = w.createObject("Point0", &curveObject);
    auto& p1 = w.createObject("Point1", &curveObject);
    auto& p2 = w.createObject("Point2", &curveObject);
    p0.setPosition({-110, 150, -1300});
    p1.setPosition({0, 260, -1500});
    p2.setPosition({-110, 115, -1700});
    curve = &curveObject.addComponent<BezierCurve>();
    curve->lineRenderer = aimLine;
    curve->point0 = &p0;
    curve->point1 = &p1;
    curve->point2 = &p2;

    // The ball is hidden until the first release, so its round is reached through the static instance.
    ball = &w.createObject("Ball");
    ball->setActive(false);
    ballBody = &ball->addComponent<rt::Rigidbody>();
    ballBody->useGravity = false;
    round = &ball->addComponent<Shooting>();
    round->ballsText = ballsText;
    Shooting::shooting = round;
    character->ball = ball;

    // The opponent never wakes here: only the reset places it.
    bot = &w.createObject("Opponent");
    bot->setActive(false);
    bot->setEulerAngles({0, 180, 0});
    ballBot = &w.createObject("BallHolder", bot);
    // The holder is a child of the opponent, so it moves along when the reset places the opponent.
    character->ballBot = ballBot;
    botBody = &bot->addComponent<rt::BoxCollider>();
    botAnimator = &characterAnimator(*bot);
    botControl = &bot->addComponent<BotControl>();
    botControl->playerModel = botBody;
    botControl->animator = botAnimator;
    BotControl::botControl = botControl;
}

// Only the log echo is switched back on here; the preferences stay replaced until the next scene
// installs its own.
PlayerScene::~PlayerScene() { rt::setLogEcho(true); }

rt::GameObject& PlayerScene::panel(const char* name, rt::GameObject& canvas) {
    return engine.world().createObject(name, &canvas);
}

// The object has no collider, so physics never reports a contact with it. Tests hand it to the
// character's handlers themselves, or add a collider when a ray has to hit it.
rt::GameObject& PlayerScene::tagged(const std::string& tag, rt::Vec3 at) {
    auto& o = engine.world().createObject(tag);
    o.setTag(tag);
    o.setPosition(at);
    return o;
}

void PlayerScene::frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / kFps);
}

void PlayerScene::play() {
    // The frame comes before the panel switch so that the character has started with full bars
    // while the start panel still holds it in place.
    frames(1);
    ui->PlayGameUI();
}

void PlayerScene::finish() {
    // The handler is called directly, without moving the player to a finish line. Each call leaves
    // one more object tagged Finish in the world.
    character->onTriggerEnter(tagged("Finish"));
    frames(1);
}
