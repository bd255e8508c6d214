# The build's targets, one per folder of sources, and what each may include (cmake/TargetRules.cmake
# says what the words mean; tools/check_layers.py checks every #include against this list, so an
# include of a target not named here fails the tests with the file, the line and the missing edge).
# A new folder of sources is declared here; a new file in a declared folder needs nothing.
#
# The desktop, headless and web programs are made of these targets (CMakeLists.txt, tb_program):
# which code is desktop-only or web-only follows from which program's targets reach it.

# --- engine: everything the game stands on, namespace engine --------------------------------
tb_target(engine_core          engine/core)
tb_target(engine_analytics     engine/analytics     DEPENDS engine_core engine_store)
tb_target(engine_store         engine/store)
tb_target(engine_store_sqlite  engine/store/sqlite  DEPENDS engine_core engine_store
    LIBS SQLite::SQLite3)
tb_target(engine_store_web     engine/store/web     DEPENDS engine_core engine_store)
tb_target(engine_haptics       engine/haptics       DEPENDS engine_core)
tb_target(engine_input         engine/input         DEPENDS engine_core)
tb_target(engine_scene         engine/scene         DEPENDS engine_analytics engine_core engine_store)
tb_target(engine_data          engine/data          DEPENDS engine_core engine_scene)
tb_target(engine_locale        engine/locale        DEPENDS engine_core engine_scene)
tb_target(engine_path          engine/path          DEPENDS engine_core engine_data engine_input engine_scene)
tb_target(engine_physics       engine/physics       DEPENDS engine_core engine_data engine_scene)
tb_target(engine_rope          engine/rope          DEPENDS engine_core engine_data engine_scene)
tb_target(engine_anim          engine/anim          DEPENDS engine_core engine_data engine_scene)
tb_target(engine_tween         engine/tween         DEPENDS engine_core engine_data engine_scene)
tb_target(engine_audio         engine/audio         DEPENDS engine_core engine_data engine_scene)
tb_target(engine_audio_openal  engine/audio/openal  DEPENDS engine_audio engine_core LIBS tb_openal)
tb_target(engine_fx            engine/fx
    DEPENDS engine_core engine_data engine_locale engine_path engine_scene)
tb_target(engine_ui            engine/ui
    DEPENDS engine_core engine_data engine_fx engine_input engine_locale engine_scene)
tb_target(engine_platform      engine/platform      DEPENDS engine_core engine_input)
tb_target(engine_platform_sdl  engine/platform/sdl
    DEPENDS engine_core engine_haptics engine_input engine_platform engine_render_gl LIBS SDL2::SDL2)
tb_target(engine_platform_web  engine/platform/web
    DEPENDS engine_core engine_data engine_haptics engine_input engine_platform engine_render_gl engine_scene)
tb_target(engine_render        engine/render
    DEPENDS engine_anim engine_core engine_fx engine_locale engine_rope engine_scene engine_ui)
tb_target(engine_render_gl     engine/render/gl     DEPENDS engine_render LIBS OpenGL::GL)
# The TrueType rasteriser (RasteriseFont, declared in render/BakedFont.h): the native programs link
# it, the web page has none (its fonts are baked when it is built).
tb_target(engine_render_raster engine/render/raster DEPENDS engine_render)

# The engine's composition root: puts every subsystem's process-wide state back to a fresh
# process's, so it sits above all of them.
tb_target(engine_scope         engine
    DEPENDS engine_analytics engine_audio engine_core engine_haptics engine_input engine_locale engine_platform
        engine_scene engine_store engine_ui)

# --- game: the game's components and records, namespace Korvel ------------------------------
# Bottom to top: core (small shared types, and the faces of the hubs), storage, cues, analytics,
# upgrades, player, objects, level, hub (the state machine, the outcome hub, the run record, the
# level lifecycle), feedback, then ui and boot. Every include runs down that order: where a lower
# folder uses a hub (or the upgrades the runner), it goes through a face declared below, which the
# one above derives from; its static Current() is defined in the hub's own file.
tb_target(game_core            game/core            DEPENDS engine_core engine_data)
tb_target(game_storage         game/storage
    DEPENDS engine_core engine_data engine_locale engine_platform engine_scene engine_store engine_ui game_core)
# The events the objects raise for the feedback players, and the vibration helper they call.
tb_target(game_cues            game/cues
    DEPENDS engine_core engine_data engine_haptics engine_scene game_core game_storage)
tb_target(game_analytics       game/analytics
    DEPENDS engine_analytics engine_core engine_data engine_platform engine_scene game_core)
tb_target(game_upgrades        game/upgrades
    DEPENDS engine_core engine_data engine_fx engine_scene engine_store game_core game_storage)
tb_target(game_player          game/player
    DEPENDS engine_anim engine_core engine_data engine_fx engine_input engine_path engine_physics engine_rope
        engine_scene engine_store engine_tween game_core game_cues game_storage game_upgrades)
tb_target(game_objects         game/objects
    DEPENDS engine_anim engine_core engine_data engine_fx engine_locale engine_physics engine_scene engine_tween
        game_core game_cues game_player game_upgrades)
# Also where the runner's links to the objects and the pool are made (PlayerLinks.cpp).
tb_target(game_level           game/level
    DEPENDS engine_core engine_data engine_fx engine_path engine_scene engine_store game_core game_objects
        game_player game_storage)
tb_target(game_hub             game/hub
    DEPENDS engine_core engine_data engine_fx engine_input engine_scene engine_store game_analytics game_core
        game_cues game_level game_player game_storage game_upgrades)
tb_target(game_feedback        game/feedback
    DEPENDS engine_audio engine_core engine_data engine_fx engine_input engine_rope engine_scene engine_store
        engine_ui game_core game_cues game_hub game_player game_storage)
tb_target(game_ui              game/ui
    DEPENDS engine_analytics engine_core engine_data engine_input engine_locale engine_platform engine_scene
        engine_store engine_ui game_analytics game_core game_cues game_hub game_objects game_player game_storage
        game_upgrades)
tb_target(game_boot            game/boot
    DEPENDS engine_core engine_data engine_input engine_locale engine_platform engine_scene engine_ui game_hub)

# --- app: the run session and the entry points -------------------------------------------------
# The balancing bot's player sees the screen and moves a finger through its own interfaces only:
# it depends on nothing, and a test links it alone.
tb_target(app_balance_bot      app/balance/bot)
tb_target(app_session          app/session
    DEPENDS engine_analytics engine_audio engine_core engine_data engine_haptics engine_input engine_locale
        engine_platform engine_scene engine_scope engine_store engine_ui)
# The native store behind app/session/NativeStore.h (SQLite); the node runner has its own (app/node).
tb_target(app_session_native   app/session/native   DEPENDS app_session engine_store engine_store_sqlite)
# The funnel steps the clients (native and web) read off the game's outputs.
tb_target(app_telemetry_funnel app/telemetry/funnel
    DEPENDS engine_core engine_store game_cues game_storage)
# The play data the game sends to the collector, when the player has agreed: the queue and the send
# schedule, and (in the window's program and the tests only) the HTTP transport.
tb_target(app_telemetry        app/telemetry
    NATIVE DEPENDS app_session app_telemetry_funnel engine_analytics engine_core engine_locale engine_platform
        engine_store)
tb_target(app_telemetry_http   app/telemetry/http   NATIVE DEPENDS app_telemetry LIBS PkgConfig::HTTPLIB)
tb_target(app_headless         app/headless         DEPENDS app_session app_telemetry)
tb_target(app_balance          app/balance
    DEPENDS app_balance_bot app_levels app_session engine_core engine_fx engine_input engine_rope engine_scene engine_store
        engine_ui game_level game_storage game_upgrades)
# The campaign's level generator (the levels command): plain data in, level files out.
tb_target(app_levels           app/levels)
tb_target(app_cli              app/cli
    DEPENDS app_balance app_headless app_levels app_session engine_audio engine_core engine_data engine_locale
        engine_scene engine_store engine_store_sqlite)
tb_target(app_desktop          app/desktop
    DEPENDS app_headless app_session app_telemetry engine_audio_openal engine_core engine_locale
        engine_platform engine_platform_sdl engine_render engine_render_gl engine_render_raster engine_scene
    LIBS SDL2::SDL2)
tb_target(app_node             app/node             DEPENDS app_headless app_session)
tb_target(app_web              app/web
    DEPENDS app_session app_telemetry_funnel engine_analytics engine_audio_openal engine_core engine_locale
        engine_platform engine_platform_web engine_render engine_render_gl engine_scene engine_store engine_store_web
        game_storage)
# The telemetry collector, a program of its own (tetherblade-collect) that links nothing of the game;
# CMakeLists.txt builds it with its HTTP and database libraries.
tb_target(app_collect          app/collect          ENTRY DEPENDS app_balance)
# app/main.cpp: the command line's main, with the window runner in the desktop program.
tb_target(app_main             app                  ENTRY DEPENDS app_cli app_desktop)
