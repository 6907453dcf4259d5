# Blender side of the mesh tests: reads a job file, imports ZELK meshes
# (OBJ, STL, GLB, PLY), reports what Blender made of them, and renders the
# OBJ as a flat white silhouette on black from each view to a binary PPM,
# and any mesh in its vertex colours, unlit.
#
#   blender -b --factory-startup --python-exit-code 1 --python blender_mesh_check.py -- job.txt
#
# Job lines (each kind of mesh optional):
#   obj PATH
#   stl PATH
#   glb PATH
#   ply PATH
#   size WIDTH HEIGHT
#   view NAME perspective|orthographic FROMX FROMY FROMZ ATX ATY ATZ WIDTH_OR_ANGLE PPM_PATH
#   colourview KIND NAME perspective|orthographic FROMX ... PPM_PATH
# The camera looks from FROM at AT with the dot file's y axis up; for a
# perspective view the last number is the horizontal field in degrees, for
# an orthographic one the width of the view. A "view" draws the OBJ, a
# "colourview" the mesh of KIND (glb or ply) in its vertex colours.
# Every mesh is kept in the dot file's axes: the glTF importer turns glTF's
# y-up into Blender's z-up, and the script turns its objects back.
# Each report line starts with "ZELKCHECK"; "KIND colours" lists each
# distinct vertex colour as sRGB bytes with the number of vertices that
# have it; "done" ends a run that did the whole job.

import math
import sys

import numpy

# Blender 3.4's glTF importer still names numpy.bool, which numpy 1.24
# removed; it means the builtin.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

import bpy
from mathutils import Matrix, Vector


def report(*words):
    print("ZELKCHECK", *words, flush=True)


def mesh_objects():
    return [o for o in bpy.context.scene.objects if o.type == "MESH"]


def clear_scene():
    for o in list(bpy.context.scene.objects):
        bpy.data.objects.remove(o, do_unlink=True)


def describe(kind):
    objects = mesh_objects()
    vertices = sum(len(o.data.vertices) for o in objects)
    faces = sum(len(o.data.polygons) for o in objects)
    low = [math.inf] * 3
    high = [-math.inf] * 3
    for o in objects:
        # Every vertex at once: a Python loop over them takes seconds.
        count = len(o.data.vertices)
        if count == 0:
            continue
        co = numpy.empty(3 * count, dtype=numpy.float32)
        o.data.vertices.foreach_get("co", co)
        matrix = numpy.array([list(row) for row in o.matrix_world], dtype=numpy.float64)
        placed = co.reshape(count, 3).astype(numpy.float64) @ matrix[:3, :3].T + matrix[:3, 3]
        for axis in range(3):
            low[axis] = min(low[axis], float(placed[:, axis].min()))
            high[axis] = max(high[axis], float(placed[:, axis].max()))
    report(kind, "meshes", len(objects), "vertices", vertices, "faces", faces)
    report(kind, "bounds", *("%.9g" % value for value in low + high))
    report(kind, "names", *sorted(o.name for o in objects))
    counts = {}
    for o in objects:
        mesh = o.data
        if len(mesh.color_attributes) == 0:
            continue
        attribute = mesh.color_attributes[0]
        per_vertex = {}
        if attribute.domain == "CORNER":
            for loop in mesh.loops:
                per_vertex[loop.vertex_index] = attribute.data[loop.index].color_srgb
        else:
            for index, value in enumerate(attribute.data):
                per_vertex[index] = value.color_srgb
        for value in per_vertex.values():
            key = ",".join(str(round(value[c] * 255)) for c in range(3))
            counts[key] = counts.get(key, 0) + 1
    if counts:
        report(kind, "colours", *("%s:%d" % (key, counts[key]) for key in sorted(counts)))


def import_mesh(kind, path):
    clear_scene()
    if kind == "stl":
        # The STL importer keeps the file's axes as they are.
        bpy.ops.import_mesh.stl(filepath=path)
    elif kind == "obj":
        # Without these axes the OBJ importer would turn the file's y-up into
        # Blender's z-up; the picture is made in the dot file's own axes.
        bpy.ops.wm.obj_import(filepath=path, forward_axis="Y", up_axis="Z")
    elif kind == "glb":
        bpy.ops.import_scene.gltf(filepath=path)
        # The importer maps the file's (x, y, z) to Blender's (x, -z, y):
        # back to the file's own axes, as the other meshes are.
        for o in mesh_objects():
            o.matrix_world = Matrix(((1, 0, 0, 0), (0, 0, 1, 0), (0, -1, 0, 0), (0, 0, 0, 1))) @ o.matrix_world
    elif kind == "ply":
        # The PLY importer keeps the file's axes as they are.
        bpy.ops.import_mesh.ply(filepath=path)


def set_up_render(width, height):
    scene = bpy.context.scene
    scene.render.engine = "BLENDER_WORKBENCH"
    scene.render.resolution_x = width
    scene.render.resolution_y = height
    scene.render.resolution_percentage = 100
    scene.render.film_transparent = False
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGB"
    scene.render.image_settings.color_depth = "8"
    scene.display.render_aa = "OFF"
    scene.view_settings.view_transform = "Standard"
    scene.view_settings.look = "None"
    scene.view_settings.exposure = 0
    scene.view_settings.gamma = 1
    shading = scene.display.shading
    shading.light = "FLAT"
    shading.color_type = "SINGLE"
    shading.single_color = (1, 1, 1)
    shading.show_cavity = False
    shading.show_shadows = False
    shading.show_object_outline = False
    shading.show_specular_highlight = False
    shading.show_xray = False
    shading.show_backface_culling = False
    shading.background_type = "WORLD" if hasattr(shading, "background_type") else None
    if scene.world is None:
        scene.world = bpy.data.worlds.new("Black")
    scene.world.color = (0, 0, 0)


def place_camera(mode, source, target, size):
    scene = bpy.context.scene
    data = bpy.data.cameras.new("View")
    camera = bpy.data.objects.new("View", data)
    scene.collection.objects.link(camera)
    scene.camera = camera
    back = (source - target).normalized()
    right = Vector((0, 1, 0)).cross(back).normalized()
    up = back.cross(right)
    camera.matrix_world = Matrix((
        (right.x, up.x, back.x, source.x),
        (right.y, up.y, back.y, source.y),
        (right.z, up.z, back.z, source.z),
        (0, 0, 0, 1)))
    data.sensor_fit = "HORIZONTAL"
    distance = (source - target).length
    data.clip_start = max(distance * 1e-4, 1e-6)
    data.clip_end = distance * 100
    if mode == "orthographic":
        data.type = "ORTHO"
        data.ortho_scale = size
    else:
        data.type = "PERSP"
        data.angle_x = math.radians(size)
    return camera


def write_ppm(png_path, ppm_path, width, height):
    image = bpy.data.images.load(png_path)
    channels = image.channels
    pixels = numpy.empty(width * height * channels, dtype=numpy.float32)
    image.pixels.foreach_get(pixels)
    # Blender keeps the bottom row first; each channel rounded half to even,
    # as Python's round does.
    rgb = pixels.reshape(height, width, channels)[::-1, :, :3].astype(numpy.float64)
    data = numpy.clip(numpy.rint(rgb * 255), 0, 255).astype(numpy.uint8)
    with open(ppm_path, "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (width, height))
        out.write(data.tobytes())
    bpy.data.images.remove(image)


def render_view(words, colours):
    name, mode = words[0], words[1]
    source = Vector([float(v) for v in words[2:5]])
    target = Vector([float(v) for v in words[5:8]])
    size = float(words[8])
    ppm = words[9]
    # The glTF importer switches the scene to EEVEE: back to flat Workbench.
    bpy.context.scene.render.engine = "BLENDER_WORKBENCH"
    shading = bpy.context.scene.display.shading
    shading.color_type = "VERTEX" if colours else "SINGLE"
    camera = place_camera(mode, source, target, size)
    bpy.context.scene.render.filepath = ppm + ".png"
    bpy.ops.render.render(write_still=True)
    width = bpy.context.scene.render.resolution_x
    height = bpy.context.scene.render.resolution_y
    write_ppm(ppm + ".png", ppm, width, height)
    bpy.data.objects.remove(camera, do_unlink=True)
    report("view", name, "written")


def main():
    job = sys.argv[sys.argv.index("--") + 1]
    lines = [line.split() for line in open(job) if line.strip()]
    meshes = {words[0]: words[1] for words in lines if words[0] in ("obj", "stl", "glb", "ply")}
    width, height = next((int(w[1]), int(w[2])) for w in lines if w[0] == "size")

    # The OBJ last: the views draw the scene it leaves.
    for kind in ("stl", "glb", "ply", "obj"):
        if kind in meshes:
            import_mesh(kind, meshes[kind])
            describe(kind)

    set_up_render(width, height)
    for words in lines:
        if words[0] == "view":
            render_view(words[1:], False)
    for words in lines:
        if words[0] == "colourview":
            import_mesh(words[1], meshes[words[1]])
            render_view(words[2:], True)
    report("done")


try:
    main()
except Exception as error:  # any failure must show as a failed check
    report("error", repr(error))
    sys.exit(1)
