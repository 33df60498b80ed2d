# The layers, lowest first: the kit's areas, then the application's subsystems and the process
# entry. Code in a layer includes and links only its own layer and the layers before it;
# tools/, tests/ and bench/ may use any. This list is the one statement of that order:
# wavelorn_library refuses a link dependency against it, and the "layer_order" test
# (cmake/CheckLayers.cmake) refuses an include against it.
set(WAVELORN_LAYERS
    kit/geom
    kit/base
    kit/events
    kit/display
    kit/render
    kit/io
    kit/xml
    kit/media
    kit/timing
    kit/net
    kit/stage
    foundation
    spritesheet
    scene
    shell
    app)
