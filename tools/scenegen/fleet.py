"""The five buses of the level, each with its doors, cameras, lamps and seat paths."""
from buses import model_name, vehicle_fields
from level_hud import HUD
from people import COCKPIT_EYE, DOOR, GROUP_SIZE, PEOPLE, SHIRTS, TROUSERS, WAIT_X
from roadnet import BUS_Y, r2
from traffic import seated_pose
from ui import box, comp, obj, ref


def door(name, z):
    """A glazed door leaf in the body's opening (the bus model's door_front / door_rear) that
    swings outwards and slides back along the body: "dooropen"/"doorclose"."""
    hinge = f"Buses/BUS/Doors/{name}/Leaf"
    shut, out, back = f"1.27,1.1,{round(z, 3)}", f"1.45,1.1,{round(z, 3)}", f"1.45,1.1,{round(z - 1.1, 3)}"
    return obj(name, children=[obj("Leaf", [
        comp("MeshRenderer", mesh="box", size=[0.05, 2.3, 1.15], color="#22313fb0"),
        comp("Animator", parameters=["dooropen", "doorclose"],
             states=["closed 0", "opening 0.8", "open 0", "closing 0.8"],
             transitions=["closed -> opening dooropen !doorclose", "opening -> open exit",
                          "open -> closing doorclose !dooropen", "closing -> closed exit",
                          "opening -> closing doorclose !dooropen", "closing -> opening dooropen !doorclose"],
             bones=[hinge],
             tracks=[f"opening 0 position 0:{shut} 0.3:{out} 0.8:{back}",
                     f"open 0 position 0:{back}",
                     f"closing 0 position 0:{back} 0.5:{out} 0.8:{shut}",
                     f"closed 0 position 0:{shut}"]),
    ], position=(1.27, 1.1, z))])


def bus(i, table):
    path = f"Buses/Bus{i}"
    paths = []
    for j in range(GROUP_SIZE):
        z = 1.0 + 0.9 * j
        # The window seats of the rows ahead of the rear door (tools/modelgen's bus layout).
        seat_z = 3.2 - 0.85 * j
        seat_x = -0.85 if j % 2 else 0.85
        paths.append(obj(f"Path{j}", [comp("WaypointPath",
                                           points=[r2((WAIT_X, -BUS_Y, z)), r2((DOOR[0] + 0.4, -BUS_Y, DOOR[1])),
                                                   r2((seat_x, -BUS_Y + 0.35, seat_z))],
                                           events=["2:SitNow", "0:StopAndTurnArround"])]))
    doors = [door("DoorFront", DOOR[1]), door("DoorRear", -1.5)]
    for d in doors:
        d["children"][0]["components"][1]["fields"]["bones"] = [f"{path}/Doors/{d['name']}/Leaf"]
    vf = vehicle_fields(table)
    vf.update(frontAxle=3.6, rearAxle=-3.0, track=2.1, wheelRadius=0.5,
              wheelNames=["wheel_front_left", "wheel_front_right", "wheel_rear_left", "wheel_rear_right"])
    cams = [
        obj("DoorCam", [comp("Camera", fieldOfView=55, depth=2), comp("AudioListener")], position=(5.5, 2.2, 8.5),
            rotation=[12, -140, 0], active=False),
        obj("FixedCam", [comp("Camera", fieldOfView=60, depth=2), comp("AudioListener")], position=COCKPIT_EYE,
            rotation=[8, 0, 0], active=False),
        # The follow camera keeps 7 m behind and 3 m above its anchor, looking at it: anchors over
        # the rear axle put it 6 m behind the bus, where the roof does not fill the view.
        obj("FollowBack", position=(0, 0.8, -5.0)),
        obj("FollowHigh", position=(0, 5.0, -5.0)),
    ]
    return obj(f"Bus{i}", [
        comp("Rigidbody"),
        comp("VehicleController", **vf),
        comp("BusWorking", camcontrol=ref("Hud/Cameras", "CameraController"), doors=f"{path}/Doors",
             parkingbar=f"{HUD}/Main/ParkingBar", vehicleControls=f"{HUD}/Main/VehicleControls",
             gamecond=ref("LevelEnd", "GameCompleteScript"), TurnArround="Overlay/TurnAround",
             fuelBars=f"{HUD}/Main/FuelPanel", time=ref("Hud/Timer", "TimeerScript"),
             SpeedUppassengers=f"{HUD}/Main/SpeedUp", MiniMap=f"{HUD}/Main/MiniMapPanel",
             sound=ref("SoundManager", "SoundManager"),
             levelFailReason=ref(f"{HUD}/Dialogs/FailDialog/Box/Reason", "Text"),
             StopHereText=ref(f"{HUD}/Main/StopHere", "Text"), fadingEffect="Overlay/Fade"),
        comp("VehicleStandardInput", steerWheel=ref(f"{HUD}/Main/VehicleControls/SteeringWheel", "SteeringWheel"),
             gyroInput=ref(f"{path}/Gyro", "MobileController")),
        comp("RigidbodyPause"),
        comp("ContactShadow", size=[3.1, 12.6], offset=[0, -BUS_Y + 0.035, 0], strength=0.6),
        comp("VehicleEngineAudio"),
        comp("checkparking", parkingbar="BayHud/BayPanel/Bar", controls=f"{HUD}/Main/VehicleControls",
             gamecond=ref("LevelEnd", "GameCompleteScript"), campos=ref("Hud/Cameras", "CameraController"),
             controllers=ref("Hud/Panel", "GameControl")),
        comp("SpeedoMeterWorking", needleSprite=ref(f"{HUD}/Main/VehicleControls/Speedometer/Needle", "Image"),
             sppedText=ref(f"{HUD}/Main/VehicleControls/Speedometer/Speed", "Text")),
    ], [
        obj("Body", [comp("Model", model=model_name(table))],
            position=(0, -BUS_Y + 0.02, 0)),
        obj("Shell", [comp("BoxCollider", size=[2.5, 2.6, 11.5])], position=(0, 1.4, 0)),
        obj("DoorSensor", [comp("BoxCollider", size=[1.4, 2.0, 1.6], isTrigger=True)], position=(DOOR[0], 0.1, DOOR[1])),
        obj("Doors", children=doors),
        obj("passengers"),
        obj("campos", children=cams),
        obj("backlights", [], [
            box("Left", (-0.9, 0.1, -6.02), (0.4, 0.25, 0.05), "#ff2a1aff", emission="#ff2a1aff"),
            box("Right", (0.9, 0.1, -6.02), (0.4, 0.25, 0.05), "#ff2a1aff", emission="#ff2a1aff"),
        ], active=False),
        obj("carsignals", children=[
            obj("Right", children=[box("Front", (1.2, 0.0, 6.02), (0.25, 0.2, 0.05), "#ffa41bff", emission="#ffa41bff"),
                                   box("Back", (1.2, 0.4, -6.02), (0.25, 0.2, 0.05), "#ffa41bff", emission="#ffa41bff")],
                active=False),
            obj("Left", children=[box("Front", (-1.2, 0.0, 6.02), (0.25, 0.2, 0.05), "#ffa41bff", emission="#ffa41bff"),
                                  box("Back", (-1.2, 0.4, -6.02), (0.25, 0.2, 0.05), "#ffa41bff", emission="#ffa41bff")],
                active=False),
        ]),
        obj("Paths", children=paths),
        # Shown when the bus has parked in a bay: the passengers it carried, in the rear seats.
        obj("Passenger", children=[obj(f"Seated{j}", [comp("Model", model=PEOPLE[j % len(PEOPLE)], primary=SHIRTS[j % len(SHIRTS)],
                                                           secondary=TROUSERS[j % len(TROUSERS)]), seated_pose()],
                                       position=r2((-0.85 if j % 2 else 0.85, -0.47, -3.6 - 0.85 * (j // 2))),
                                       active=False) for j in range(4)]),
        obj("Gyro", [comp("MobileController")]),
        {"template": "BusCockpit", "name": "Cockpit"},
    ], active=False)
