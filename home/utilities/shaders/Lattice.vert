#version 120
// A lattice cut out of the surface: model coordinates for the grid, eye-space lighting.
uniform vec3 LightPosition;
uniform vec3 LightColor;
uniform vec3 EyePosition;
uniform vec3 Specular;
uniform vec3 Ambient;
uniform float Kd;
varying vec3 DiffuseColor;
varying vec3 SpecularColor;
varying vec2 GridPosition;
void main() {
    vec3 eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec3 toLight = normalize(LightPosition - eyePosition);
    vec3 toEye = normalize(EyePosition - eyePosition);
    // either side of the surface faces the light: the inside shows through the holes
    float diffuse = abs(dot(toLight, normal));
    float specular = pow(max(dot(reflect(-toLight, normal), toEye), 0.0), 32.0);
    DiffuseColor = LightColor * Kd * diffuse + Ambient;
    SpecularColor = Specular * specular;
    GridPosition = vec2(gl_Vertex.x + gl_Vertex.z, gl_Vertex.y - gl_Vertex.z) * 0.1;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
