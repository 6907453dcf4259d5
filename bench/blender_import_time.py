# Blender side of bench/blender_import_bench: imports each mesh file given
# after "--" into an empty scene and prints the seconds the importer took,
# one line per file: "ZELKTIME <file> <seconds> <objects> <vertices>".
#
#   blender -b --factory-startup --python blender_import_time.py -- FILE...

import sys
import time

import numpy

# Blender 3.4's glTF importer still names numpy.bool, which numpy 1.24
# removed; it means the builtin.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

import bpy


def clear_scene():
    for o in list(bpy.context.scene.objects):
        bpy.data.objects.remove(o, do_unlink=True)
    for mesh in list(bpy.data.meshes):
        bpy.data.meshes.remove(mesh)


def import_file(path):
    if path.endswith(".obj"):
        bpy.ops.wm.obj_import(filepath=path)
    elif path.endswith(".glb"):
        bpy.ops.import_scene.gltf(filepath=path)
    elif path.endswith(".ply"):
        bpy.ops.import_mesh.ply(filepath=path)
    elif path.endswith(".stl"):
        bpy.ops.import_mesh.stl(filepath=path)
    else:
        raise ValueError("unknown mesh file: " + path)


for path in sys.argv[sys.argv.index("--") + 1:]:
    clear_scene()
    start = time.perf_counter()
    import_file(path)
    seconds = time.perf_counter() - start
    objects = [o for o in bpy.context.scene.objects if o.type == "MESH"]
    vertices = sum(len(o.data.vertices) for o in objects)
    print("ZELKTIME %s %.3f %d %d" % (path, seconds, len(objects), vertices), flush=True)
