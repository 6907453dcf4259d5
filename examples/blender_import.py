# blender_import.py: opens a ZELK mesh (Wavefront OBJ from /w, binary STL
# from /l, binary glTF from /g, binary PLY from /y) in Blender, as POV-Ray
# would show the same dots.
#
#   blender --python examples/blender_import.py -- helix.obj
#   blender --python examples/blender_import.py -- helix.stl --raw
#   blender -b --python examples/blender_import.py -- strands.obj --render strands.png
#   blender -b --python examples/blender_import.py -- rainbow.glb --render rainbow-blender.png
#
# The mesh holds the dot file's own coordinates, x, y, z. POV-Ray's y axis
# points up and its axes are left-handed; Blender's z axis points up and its
# axes are right-handed. So, unless --raw is given, every object gets a
# transform that swaps y and z: Blender's front view then shows what POV-Ray
# shows looking along z, neither turned nor mirrored. The mesh itself is not
# changed (apply the transform with Ctrl+A to bake it in). With --raw the
# objects keep the file's axes: y and z as written, which is the right
# choice for data that was made for a right-handed, z-up program.
#
# --render PICTURE draws the object with Blender's Workbench engine from the
# front, a little from the right and above (the view of examples/render),
# 400 by 300 pixels (--size WIDTHxHEIGHT to change), into PICTURE (PNG);
# with blender -b it then ends.
#
# An OBJ or a GLB brings one object per strand (named after the /n name and
# the strand's number); an STL or a PLY brings one object for the whole mesh.
# A mesh with vertex colours (from a ZELK 2 file's coloured dots) is drawn
# in them; one without in a single warm colour.

import math
import sys

try:
    import numpy

    # Blender 3.4's glTF importer still names numpy.bool, which numpy 1.24
    # (as Debian 12 ships it) removed; it means the builtin.
    if "bool" not in vars(numpy):  # hasattr would warn on numpy 1.24
        numpy.bool = bool
except ImportError:  # only the glTF importer needs numpy
    pass

import bpy
from mathutils import Matrix, Vector

SWAP_Y_AND_Z = Matrix(((1, 0, 0, 0), (0, 0, 1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))
# The glTF importer turns the file's (x, y, z) into Blender's (x, -z, y):
# this turns that back into the file's own axes.
GLTF_TO_FILE = Matrix(((1, 0, 0, 0), (0, 0, 1, 0), (0, -1, 0, 0), (0, 0, 0, 1)))


def arguments():
    words = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    settings = {"file": None, "raw": False, "render": None, "size": (400, 300)}
    index = 0
    while index < len(words):
        word = words[index]
        if word == "--raw":
            settings["raw"] = True
        elif word == "--render" and index + 1 < len(words):
            index += 1
            settings["render"] = words[index]
        elif word == "--size" and index + 1 < len(words):
            index += 1
            width, height = words[index].lower().split("x")
            settings["size"] = (int(width), int(height))
        else:
            settings["file"] = word
        index += 1
    if not settings["file"]:
        raise SystemExit("usage: blender --python blender_import.py -- MESH.obj|.stl|.glb|.ply "
                         "[--raw] [--render PICTURE.png] [--size WIDTHxHEIGHT]")
    return settings


def import_mesh(path):
    """Imports the mesh and returns its objects in the file's own axes."""
    before = set(bpy.context.scene.objects)
    name = path.lower()
    if name.endswith(".stl"):
        bpy.ops.import_mesh.stl(filepath=path)  # keeps the file's axes
    elif name.endswith(".ply"):
        bpy.ops.import_mesh.ply(filepath=path)  # keeps the file's axes
    elif name.endswith(".glb") or name.endswith(".gltf"):
        bpy.ops.import_scene.gltf(filepath=path)
        objects = [o for o in bpy.context.scene.objects if o not in before and o.type == "MESH"]
        for o in objects:
            o.matrix_world = GLTF_TO_FILE @ o.matrix_world
        return objects
    else:
        # Without these two axes the importer would turn y-up into z-up by a
        # rotation, which leaves POV-Ray's picture mirrored.
        bpy.ops.wm.obj_import(filepath=path, forward_axis="Y", up_axis="Z")
    return [o for o in bpy.context.scene.objects if o not in before and o.type == "MESH"]


def bounds(objects):
    low = Vector((math.inf,) * 3)
    high = Vector((-math.inf,) * 3)
    for o in objects:
        for corner in o.bound_box:
            p = o.matrix_world @ Vector(corner)
            low = Vector(map(min, low, p))
            high = Vector(map(max, high, p))
    return low, high


def render(objects, picture, size):
    scene = bpy.context.scene
    for o in list(scene.objects):
        if o.type in {"CAMERA", "LIGHT"} or (o.type == "MESH" and o not in objects):
            bpy.data.objects.remove(o, do_unlink=True)
    low, high = bounds(objects)
    centre = (low + high) / 2
    radius = max((high - low).length / 2, 1e-3)

    width, height = size
    aspect = width / height
    half_across = math.radians(19)
    # The view of examples/render, <0.45, 0.55, -1> in POV-Ray's axes, with
    # y and z swapped like the objects.
    view = Vector((0.45, -1, 0.55)).normalized()
    across = Vector((0, 0, 1)).cross(view).normalized()
    up = view.cross(across)
    tan_across = math.tan(half_across)
    tan_up = tan_across / aspect
    distance = 0
    for corner in range(8):
        p = Vector((high.x if corner & 1 else low.x, high.y if corner & 2 else low.y,
                    high.z if corner & 4 else low.z)) - centre
        depth = p.dot(view)
        distance = max(distance, depth + abs(p.dot(across)) / tan_across,
                       depth + abs(p.dot(up)) / tan_up)
    distance = max(1.15 * distance, 2 * radius)

    data = bpy.data.cameras.new("ZELK camera")
    camera = bpy.data.objects.new("ZELK camera", data)
    scene.collection.objects.link(camera)
    location = centre + view * distance
    camera.matrix_world = Matrix(((across.x, up.x, view.x, location.x),
                                  (across.y, up.y, view.y, location.y),
                                  (across.z, up.z, view.z, location.z),
                                  (0, 0, 0, 1)))
    data.sensor_fit = "HORIZONTAL"
    data.angle_x = 2 * half_across
    data.clip_start = distance / 1000
    data.clip_end = distance * 10
    scene.camera = camera

    scene.render.engine = "BLENDER_WORKBENCH"
    scene.render.resolution_x, scene.render.resolution_y = width, height
    scene.render.resolution_percentage = 100
    scene.render.image_settings.file_format = "PNG"
    scene.display.render_aa = "8"
    shading = scene.display.shading
    shading.light = "STUDIO"
    # The dots' colours where the mesh has them, else one warm colour.
    coloured = any(len(o.data.color_attributes) > 0 for o in objects)
    shading.color_type = "VERTEX" if coloured else "SINGLE"
    shading.single_color = (0.85, 0.62, 0.32)
    if coloured:
        # Filmic would wash the dots' colours out: show them as given.
        scene.view_settings.view_transform = "Standard"
    shading.show_cavity = True
    shading.show_shadows = True
    shading.show_specular_highlight = True
    if scene.world is None:
        scene.world = bpy.data.worlds.new("ZELK world")
    scene.world.color = (0.55, 0.68, 0.9)
    scene.render.filepath = picture
    bpy.ops.render.render(write_still=True)
    print("blender_import: wrote %s (%d x %d)" % (picture, width, height))


def main():
    settings = arguments()
    objects = import_mesh(settings["file"])
    if not objects:
        raise SystemExit("blender_import: no mesh in " + settings["file"])
    if not settings["raw"]:
        for o in objects:
            o.matrix_world = SWAP_Y_AND_Z @ o.matrix_world
    if settings["render"]:
        render(objects, settings["render"], settings["size"])
        if bpy.app.background:
            bpy.ops.wm.quit_blender()


main()
