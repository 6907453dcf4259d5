# Imports each mesh given after "--" (a .glb or .ply) into an empty Blender
# scene and prints, per file, whether every edge of every mesh object lies
# in exactly two faces, then cuts the first object with a cube by a boolean
# difference and says whether the result is manifold too:
#   ZELKSOLID <file> objects=<n> manifold=<yes|no> boolean=<yes|no>
import sys

import bmesh
import bpy
import numpy

# Blender 3.4's glTF importer still names numpy.bool, which numpy 1.24
# removed.
if not hasattr(numpy, "bool"):
    numpy.bool = bool


def manifold(obj):
    mesh = bmesh.new()
    mesh.from_mesh(obj.data)
    sound = all(len(edge.link_faces) == 2 for edge in mesh.edges) and len(mesh.faces) > 0
    mesh.free()
    return sound


def evaluated_manifold(obj):
    depsgraph = bpy.context.evaluated_depsgraph_get()
    evaluated = obj.evaluated_get(depsgraph)
    mesh = bmesh.new()
    mesh.from_mesh(evaluated.to_mesh())
    sound = all(len(edge.link_faces) == 2 for edge in mesh.edges) and len(mesh.faces) > 0
    mesh.free()
    evaluated.to_mesh_clear()
    return sound


files = sys.argv[sys.argv.index("--") + 1:]
for path in files:
    bpy.ops.wm.read_factory_settings(use_empty=True)
    if path.endswith(".glb"):
        bpy.ops.import_scene.gltf(filepath=path)
    else:
        bpy.ops.import_mesh.ply(filepath=path)
    objects = [o for o in bpy.context.scene.objects if o.type == "MESH"]
    every = all(manifold(o) for o in objects) and len(objects) > 0
    target = objects[0]
    low = [min(v.co[a] for v in target.data.vertices) for a in range(3)]
    high = [max(v.co[a] for v in target.data.vertices) for a in range(3)]
    bpy.ops.mesh.primitive_cube_add(size=1.0)
    cube = bpy.context.active_object
    # A cube over one corner of the object's box, so that the cut goes through it.
    cube.location = [low[a] + 0.3 * (high[a] - low[a]) for a in range(3)]
    cube.scale = [0.5 * (high[a] - low[a]) for a in range(3)]
    cut = target.modifiers.new("cut", "BOOLEAN")
    cut.operation = "DIFFERENCE"
    cut.object = cube
    if hasattr(cut, "solver"):
        cut.solver = "EXACT"
    boolean = evaluated_manifold(target)
    print("ZELKSOLID %s objects=%d manifold=%s boolean=%s"
          % (path, len(objects), "yes" if every else "no", "yes" if boolean else "no"))
    sys.stdout.flush()
