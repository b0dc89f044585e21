"""The map on the HUD: the mini-map in the top-right corner and the whole-city map that the map
button opens over the screen, both drawn from the Map object's MiniMap."""
from hud_widgets import STOP, below, button, image, label, path_to, pinned, ref_to
from ui import comp, fill, obj, rect

MAP_GREEN = "#2d4a30"   # the ground under the roads, on the mini-map and the open map alike


def minimap_panel(hud):
    """The mini-map, turning with the bus."""
    return obj("MiniMapPanel", [pinned((1, 1), (-20, -110), (180, 180)), image("#0e1822cc")], [
        obj("View", [pinned((0.5, 0.5), (0, 0), (168, 168)),
                     comp("MiniMapView", raycastTarget=False, map=ref_to(hud.map, "MiniMap"))]),
    ])


def map_overlay(hud):
    """The open map: the whole city with its street names, the close button and the hint line."""
    whole = comp("MiniMapView", raycastTarget=False, map=ref_to(hud.map, "MiniMap"), framing="Whole", labels=True,
                 minRoadPixels=6)
    return obj("MapOverlay", [fill()], [
        obj("MapView", [fill(), image(MAP_GREEN + "ff", "Rectangle")], [
            obj("Map", [rect((0, 0), (0, 15), (-40, -110), amax=(1, 1)), whole]),   # clear of the button and hint
        ], active=False),
        button("CancelBtn", pinned((1, 1), (-20, -20), (160, 64)), "CLOSE MAP", hud.map, STOP, active=False,
               onClick="MapManager.Cancle", keys=["M"]),
        label("MapHint", "Your next stop is the ringed marker.", pinned((0.5, 0), (0, 30), (700, 40)), active=False),
    ])


def map_components(main, overlay):
    """The Map object's MapManager (which swaps the main panel for the open map) and its MiniMap."""
    manager = comp("MapManager", mapCamera=path_to(below(overlay, "MapView")),
                   MiniMapCanvas=path_to(below(main, "MiniMapPanel")), CancelBtn=path_to(below(overlay, "CancelBtn")),
                   mainCanvas=path_to(main), mapHint=path_to(below(overlay, "MapHint")),
                   freeRideHint="Free ride: drive anywhere. Orange is fuel.")
    minimap = comp("MiniMap", radius=140, rotateWithTarget=True, backgroundColor=MAP_GREEN + "e6",
                   targetColor="#2e9bffff", nextColor="#ffffffff")
    return [manager, minimap]
